#include "app/platform/WhenShownOnScreen.h"

#include "app/platform/PendingWindowCall.h"

#include <gtk/gtk.h>

#include <utility>

namespace kem::app
{
namespace
{
// The toolkit shows a window (it maps it) at once; the server maps it only
// once a window manager has let it, and then GDK's window leaves the
// withdrawn state.
bool isMappedByTheServer(GtkWidget* widget)
{
    GdkWindow* window = gtk_widget_get_window(widget);
    return window && gtk_widget_get_mapped(widget) && !(gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN);
}

gboolean onDrawn(GtkWidget* widget, cairo_t*, gpointer data)
{
    auto* pending = static_cast<SPendingWindowCall*>(data);
    runFromEventLoop(pending->window, std::move(pending->then));
    // Deletes pending (the handler's destroy notification).
    g_signal_handler_disconnect(widget, pending->handler);
    return FALSE;
}

// GTK draws a window it has just mapped at its next frame; the handler runs
// after the window's own drawing (the signal's default handler).
gboolean onMapEvent(GtkWidget* widget, GdkEvent*, gpointer data)
{
    auto* pending = static_cast<SPendingWindowCall*>(data);
    auto* drawn = new SPendingWindowCall{pending->window, std::move(pending->then)};
    drawn->handler =
        g_signal_connect_data(widget, "draw", G_CALLBACK(onDrawn), drawn, deletePendingWindowCall, G_CONNECT_AFTER);
    g_signal_handler_disconnect(widget, pending->handler);
    return FALSE;
}
} // namespace

void whenShownOnScreen(wxTopLevelWindow& window, std::function<void()> then)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget || isMappedByTheServer(widget))
    {
        runFromEventLoop(&window, std::move(then));
        return;
    }
    auto* pending = new SPendingWindowCall{&window, std::move(then)};
    // The handler, and with it pending, goes with the widget when the window
    // is destroyed unmapped.
    pending->handler = g_signal_connect_data(widget, "map-event", G_CALLBACK(onMapEvent), pending,
                                             deletePendingWindowCall, GConnectFlags(0));
}
} // namespace kem::app

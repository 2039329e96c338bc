#include "app/platform/WhenMappedOnScreen.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <utility>

namespace kem::app
{
namespace
{
struct SPending
{
    wxWeakRef<wxTopLevelWindow> window;
    std::function<void()> then;
    // Whether then also waits for the window's first picture on the screen.
    bool waitsForDrawing = false;
    bool drawnOnScreen = false;
    gulong mapHandler = 0;
    gulong propertyHandler = 0;
    gulong drawHandler = 0;
};

constexpr const char* frameExtents = "_NET_FRAME_EXTENTS";

// The toolkit shows a window (it maps it) at once; the server maps it only
// once a window manager has let it, and then GDK's window leaves the
// withdrawn state.
bool isMappedByTheServer(GtkWidget* widget)
{
    GdkWindow* window = gtk_widget_get_window(widget);
    return window && gtk_widget_get_mapped(widget) && !(gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN);
}

// A manager that tells the sizes of the frames it draws may map a window
// before it has told them; without them the window's size on the screen
// leaves the frame out.
bool frameIsKnown(GtkWidget* widget)
{
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window || !GDK_IS_X11_WINDOW(window))
        return true;
    if (!gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window),
                                             gdk_atom_intern_static_string(frameExtents)))
        return true;
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    const bool told = gdk_property_get(window, gdk_atom_intern_static_string(frameExtents), GDK_NONE, 0,
                                       4 * sizeof(long), FALSE, &type, &format, &length, &data) &&
                      data;
    g_free(data);
    return told;
}

bool isOnScreen(GtkWidget* widget)
{
    return isMappedByTheServer(widget) && frameIsKnown(widget);
}

void runLater(wxWeakRef<wxTopLevelWindow> window, std::function<void()> then)
{
    // Not inside the GTK signal: then may run a dialog's own event loop.
    wxTheApp->CallAfter(
        [window = std::move(window), then = std::move(then)]
        {
            if (window)
                then();
        });
}

void runIfOnScreen(GtkWidget* widget, SPending* pending)
{
    if (!isOnScreen(widget) || (pending->waitsForDrawing && !pending->drawnOnScreen))
        return;
    runLater(pending->window, std::move(pending->then));
    if (pending->drawHandler)
        g_signal_handler_disconnect(widget, pending->drawHandler);
    g_signal_handler_disconnect(widget, pending->propertyHandler);
    // Deletes pending (the handler's destroy notification).
    g_signal_handler_disconnect(widget, pending->mapHandler);
}

gboolean onMapEvent(GtkWidget* widget, GdkEvent*, gpointer data)
{
    runIfOnScreen(widget, static_cast<SPending*>(data));
    return FALSE;
}

gboolean onPropertyNotifyEvent(GtkWidget* widget, GdkEventProperty* event, gpointer data)
{
    if (event->atom == gdk_atom_intern_static_string(frameExtents))
        runIfOnScreen(widget, static_cast<SPending*>(data));
    return FALSE;
}

// After the window and all its children have drawn. A picture drawn before
// the server mapped the window was lost: the server asks for another.
gboolean onDrawn(GtkWidget* widget, cairo_t*, gpointer data)
{
    auto* pending = static_cast<SPending*>(data);
    if (isMappedByTheServer(widget))
    {
        pending->drawnOnScreen = true;
        runIfOnScreen(widget, pending);
    }
    return FALSE;
}

void deletePending(gpointer data, GClosure*)
{
    delete static_cast<SPending*>(data);
}

void runWhenOnScreen(wxTopLevelWindow& window, std::function<void()> then, bool waitsForDrawing)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget || (!waitsForDrawing && isOnScreen(widget)))
    {
        runLater(&window, std::move(then));
        return;
    }
    auto* pending = new SPending{&window, std::move(then), waitsForDrawing};
    // A window on the screen already draws again only when asked to.
    if (waitsForDrawing && isOnScreen(widget))
        gtk_widget_queue_draw(widget);
    gtk_widget_add_events(widget, GDK_PROPERTY_CHANGE_MASK);
    // The handlers, and with them pending, go with the widget when the
    // window is destroyed before.
    pending->propertyHandler =
        g_signal_connect(widget, "property-notify-event", G_CALLBACK(onPropertyNotifyEvent), pending);
    if (waitsForDrawing)
        pending->drawHandler = g_signal_connect_after(widget, "draw", G_CALLBACK(onDrawn), pending);
    pending->mapHandler =
        g_signal_connect_data(widget, "map-event", G_CALLBACK(onMapEvent), pending, deletePending, GConnectFlags(0));
}
} // namespace

void whenMappedOnScreen(wxTopLevelWindow& window, std::function<void()> then)
{
    runWhenOnScreen(window, std::move(then), false);
}

void whenDrawnOnScreen(wxTopLevelWindow& window, std::function<void()> then)
{
    runWhenOnScreen(window, std::move(then), true);
}
} // namespace kem::app

#include "app/platform/WhenFramed.h"

#include "app/platform/PendingWindowCall.h"

#include <gtk/gtk.h>

#include <utility>

namespace kem::app
{
namespace
{
gboolean onPropertyChanged(GtkWidget* widget, GdkEventProperty* event, gpointer data)
{
    if (event->atom != gdk_atom_intern_static_string("_NET_FRAME_EXTENTS") || event->state != GDK_PROPERTY_NEW_VALUE)
        return FALSE;
    auto* pending = static_cast<SPendingWindowCall*>(data);
    // After the toolkit's own handler of the same notice has taken the
    // frame into the window's size.
    runFromEventLoop(pending->window, std::move(pending->then));
    // Deletes pending (the handler's destroy notification).
    g_signal_handler_disconnect(widget, pending->handler);
    return FALSE;
}
} // namespace

void whenFramed(wxTopLevelWindow& window, std::function<void()> then)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget)
        return;
    gtk_widget_add_events(widget, GDK_PROPERTY_CHANGE_MASK);
    auto* pending = new SPendingWindowCall{&window, std::move(then)};
    pending->handler = g_signal_connect_data(widget, "property-notify-event", G_CALLBACK(onPropertyChanged), pending,
                                             deletePendingWindowCall, GConnectFlags(0));
}
} // namespace kem::app

#include "app/platform/ShowAtOnce.h"

#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

namespace kem::app
{
namespace
{
struct SHeldDrawing
{
    wxWeakRef<wxTopLevelWindow> window;
    gulong handler = 0;
};

gboolean onMappedByTheServer(GtkWidget* widget, GdkEvent*, gpointer data)
{
    auto* held = static_cast<SHeldDrawing*>(data);
    if (held->window && held->window->IsFrozen())
        held->window->Thaw();
    // Deletes held (the handler's destroy notification).
    g_signal_handler_disconnect(widget, held->handler);
    return FALSE;
}

void deleteHeld(gpointer data, GClosure*)
{
    delete static_cast<SHeldDrawing*>(data);
}
} // namespace

void prepareToShowAtOnce(wxTopLevelWindow& window)
{
    // Under a window manager that tells frame sizes, wxGTK makes the
    // window on the server itself and shows it only once the sizes come
    // (wxTopLevelWindowGTK::GTKUpdateDecorSize). The window it makes that way
    // is at the screen's corner, not where it was put, and GTK lays it out
    // first at 2 x 1 pixels, below the menu bar's least width
    // (gtk_distribute_natural_allocation: 'extra_space >= 0'). A window GTK
    // made itself is laid out at its size, placed, and shown at once.
    GtkWidget* widget = window.GetHandle();
    if (!widget || gtk_widget_get_realized(widget))
        return;
    gtk_widget_realize(widget);
    // What the window draws before the server shows it is lost, and a
    // manager holds the showing back while it makes the frame: frozen until
    // then, the window draws once, as it comes on the screen.
    window.Freeze();
    auto* held = new SHeldDrawing{&window};
    // The handler, and with it held, goes with the widget when the window is
    // destroyed before.
    held->handler =
        g_signal_connect_data(widget, "map-event", G_CALLBACK(onMappedByTheServer), held, deleteHeld, GConnectFlags(0));
}
} // namespace kem::app

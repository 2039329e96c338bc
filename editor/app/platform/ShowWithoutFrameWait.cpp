#include "app/platform/ShowWithoutFrameWait.h"

#include "app/platform/WhenMappedOnScreen.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace kem::app
{
void prepareToShowWithoutFrameWait(wxTopLevelWindow& window)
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
    // Never run for a window destroyed first.
    whenMappedOnScreen(window,
                       [&window]
                       {
                           if (!window.IsFrozen())
                               return;
                           window.Thaw();
                           // GTK went through a frame of the frozen window as
                           // it showed it, and its frame clock lets a whole
                           // frame pass after that before the next: drawn
                           // now, the window's first picture comes that much
                           // sooner.
                           window.Update();
                       });
}
} // namespace kem::app

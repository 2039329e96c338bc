#include "app/platform/ShowAtOnce.h"

#include "app/platform/WhenMappedOnScreen.h"

#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

namespace kem::app
{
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
    // Until the manager has taken the window and told its frame, each size
    // it reports lays the panes out again, and the docking manager's tool
    // bars then draw the whole window at once (wxAuiToolBar::OnSize calls
    // Update): four pictures nobody sees before the one that stays. Frozen,
    // the window draws once, when it is on the screen.
    window.Freeze();
    whenMappedOnScreen(window,
                       [held = wxWeakRef<wxTopLevelWindow>(&window)]
                       {
                           if (held && held->IsFrozen())
                               held->Thaw();
                       });
}
} // namespace kem::app

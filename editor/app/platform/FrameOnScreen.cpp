#include "app/platform/FrameOnScreen.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace kem::app
{
std::optional<wxRect> frameOnScreen(const wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    GdkWindow* server = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!server)
        return std::nullopt;
    // The toolkit's own idea of the window's size leaves the frame out when
    // the window was shown before the manager told the frame's size.
    GdkRectangle frame;
    gdk_window_get_frame_extents(server, &frame);
    return wxRect(frame.x, frame.y, frame.width, frame.height);
}

void centreFrameOn(wxTopLevelWindow& window, const wxRect& area)
{
    const std::optional<wxRect> frame = frameOnScreen(window);
    if (!frame)
        return;
    // With the window's gravity (north-west), the place asked for is the
    // frame's top left corner.
    gtk_window_move(GTK_WINDOW(window.GetHandle()), area.x + (area.width - frame->width) / 2,
                    area.y + (area.height - frame->height) / 2);
}
} // namespace kem::app

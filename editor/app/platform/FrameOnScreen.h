#pragma once

#include <optional>

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace kem::app
{
// The window with the frame its window manager drew around it, on the
// screen; the window alone where there is no manager or it has not framed the
// window yet; none before the window is made on the server.
std::optional<wxRect> frameOnScreen(const wxTopLevelWindow& window);

// Moves window so that its frame stands in the middle of area (screen
// coordinates). The toolkit knows the frame's size only once the window
// manager has framed the window: call it when the window is on the screen.
void centreFrameOn(wxTopLevelWindow& window, const wxRect& area);
} // namespace kem::app

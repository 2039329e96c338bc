#pragma once

class wxTopLevelWindow;

namespace kem::app
{
// Makes the toolkit show window at once when it is next shown, where it was
// put and at its size, rather than holding it back until a window manager
// has told the size of its frame. Call before the first Show(); nothing to
// do for a window that was shown already. The toolkit's size of such a
// window leaves the frame out: see FrameOnScreen.h for the size with it.
// The window draws nothing until the server shows it; a window destroyed
// first never draws.
void prepareToShowWithoutFrameWait(wxTopLevelWindow& window);
} // namespace kem::app

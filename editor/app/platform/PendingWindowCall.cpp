/*
 * Moves work out of GTK signal handlers into the wxWidgets event loop and frees its record.
 */
#include "app/platform/PendingWindowCall.h"

#include <wx/app.h>

#include <utility>

namespace kem::app
{
void deletePendingWindowCall(gpointer data, GClosure*)
{
    delete static_cast<SPendingWindowCall*>(data);
}

void runFromEventLoop(wxWeakRef<wxTopLevelWindow> window, std::function<void()> then)
{
    wxTheApp->CallAfter(
        [window = std::move(window), then = std::move(then)]
        {
            // Tested when the call runs, not when queued: the window may be destroyed in between.
            if (window)
                then();
        });
}
} // namespace kem::app

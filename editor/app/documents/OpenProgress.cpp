#include "app/documents/OpenProgress.h"

#include "app/mainwindow/KemEditApp.h"
#include "core/text/UiTexts.h"
#include "render/wx/WxText.h"

#include <wx/progdlg.h>

#include <algorithm>

namespace
{
// Time rather than size decides: how long a file takes depends on the
// machine, the disk and what the file holds more than on its bytes, most
// projects open well within this, and a window that flashes up for a moment
// only disturbs. Half a second is about when a user starts to wonder
// whether the command was taken.
constexpr std::chrono::milliseconds showAfter(500);
// Often enough to feel alive, rarely enough that the window's repainting
// costs the load nothing.
constexpr std::chrono::milliseconds updateInterval(100);
constexpr int range = 1000;
} // namespace

OpenProgress::OpenProgress(wxWindow* parent) : Parent(parent), Started(std::chrono::steady_clock::now()) {}

OpenProgress::~OpenProgress() = default;

bool OpenProgress::goOn(kem::s64 done, kem::s64 total)
{
    // The session ending (seen while the window handles its events) stops
    // the load as Cancel does, so the program can end.
    if (Cancelled || KemEditApp::sessionEnding)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (!Window)
    {
        if (now - Started < showAfter || done >= total)
            return true;
        Window = std::make_unique<wxGenericProgressDialog>(kem::render::toWx(kem::texts::sAppTitleShort),
                                                           kem::render::toWx(kem::texts::sOpenProgressText), range,
                                                           Parent, wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
    }
    else if (now - LastUpdate < updateInterval && done < total)
    {
        return true;
    }
    LastUpdate = now;
    const int value = total > 0 ? static_cast<int>(std::clamp<kem::s64>(done * range / total, 0, range)) : 0;
    Cancelled = !Window->Update(value);
    return !Cancelled;
}

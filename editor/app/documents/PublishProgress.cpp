/*
 * Shows a pulsing window during a publishing run and passes on the user's decisions. A cancel can
 * come from the overwrite question or from the window's own button, and wasCancelled joins the
 * two.
 */
#include "app/documents/PublishProgress.h"

#include "core/text/UiTexts.h"
#include "model/output/OverwriteQuestion.h"
#include "render/wx/WxText.h"

#include <wx/progdlg.h>

namespace
{
// Often enough to feel alive, rarely enough to cost nothing per file.
constexpr std::chrono::milliseconds pulseInterval(100);
} // namespace

PublishProgress::PublishProgress(wxWindow* parent, OverwriteQuestion* question)
    : Question(question),
      Window(std::make_unique<wxGenericProgressDialog>(kem::render::toWx(kem::texts::sMenuPublish),
                                                       kem::render::toWx(kem::texts::sPublishProgressText), 100,
                                                       parent, wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT))
{
}

PublishProgress::~PublishProgress() = default;

bool PublishProgress::askOverwriteFile(const kem::core::stringw& fullPath)
{
    return !Question || Question->askOverwriteFile(fullPath);
}

bool PublishProgress::wasCancelled()
{
    if (Question && Question->wasCancelled())
        return true;
    const auto now = std::chrono::steady_clock::now();
    // Between pulses the last answer is repeated, so a press on Cancel may be noticed up to 100 ms
    // late. Once it is seen, Cancelled stays set and the window is pulsed no more.
    if (!Cancelled && now - LastPulse >= pulseInterval)
    {
        LastPulse = now;
        Cancelled = !Window->Pulse();
    }
    return Cancelled;
}

#pragma once

#include "model/output/IAskUserForOverwriteFileCallback.h"

#include <chrono>
#include <memory>

class OverwriteQuestion;
class wxGenericProgressDialog;
class wxWindow;

// The progress window of one publishing run, with Cancel: the run asks at
// every file whether it was cancelled, which is when the window moves and
// its Cancel is seen, so Cancel stops the run at the next file. It answers
// the overwrite question through question, or overwrites without asking
// when there is none (preview and upload write into the program's own
// folder).
class PublishProgress : public IAskUserForOverwriteFileCallback
{
public:
    PublishProgress(wxWindow* parent, OverwriteQuestion* question);
    ~PublishProgress() override;
    PublishProgress(const PublishProgress&) = delete;
    PublishProgress& operator=(const PublishProgress&) = delete;

    bool askOverwriteFile(const kem::core::stringw& fullPath) override;
    bool wasCancelled() override;

    wxGenericProgressDialog* getWindow() const { return Window.get(); }

private:
    OverwriteQuestion* Question;
    std::unique_ptr<wxGenericProgressDialog> Window;
    std::chrono::steady_clock::time_point LastPulse;
    bool Cancelled = false;
};

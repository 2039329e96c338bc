#pragma once

#include "publish/IUploadUi.h"

#include <memory>

class wxGenericProgressDialog;
class wxWindow;

// The upload's questions through the program's dialogs: the options dialog,
// the warning in the input dialog, a progress window with a Skip button and
// the questions and messages in the program's message box. The main window
// makes one (as their parent) and registers it in uploadUiSlot at start-up.
class UploadDialogsUi : public kem::publish::IUploadUi
{
public:
    // parent is not owned; it may be null and must outlive this object.
    explicit UploadDialogsUi(wxWindow* parent);
    ~UploadDialogsUi() override;

    bool askUploadOptions(const kem::core::stringw& title, const kem::core::stringw& prompt,
                          kem::publish::SUploadOptions& options) override;
    bool confirmWarning(const kem::core::stringw& title, const kem::core::stringw& message,
                        const kem::core::stringw& checkBoxLabel, bool& dontShowAgain) override;
    void beginProgress(const kem::core::stringw& title, const kem::core::stringw& message, kem::s32 range) override;
    bool updateProgress(kem::s32 value, const kem::core::stringw& message) override;
    void endProgress() override;
    bool ask(kem::publish::EUploadQuestion question, const kem::core::stringw& message) override;
    void showMessage(const kem::core::stringw& message) override;

    // The progress window while one is shown, else null.
    wxGenericProgressDialog* getProgressWindow() const { return Progress.get(); }

private:
    // Questions asked during a pass stand above the progress window.
    wxWindow* questionParent() const;

    wxWindow* Parent = nullptr;
    std::unique_ptr<wxGenericProgressDialog> Progress;
    kem::s32 ProgressRange = 0;
};

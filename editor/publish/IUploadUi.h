#pragma once

#include "core/kemRegisteredSlot.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

namespace kem::publish
{
// What the user enters in the upload options dialog.
struct SUploadOptions
{
    kem::core::stringw address;
    kem::core::stringw userName;
    kem::core::stringw password;
    bool savePassword = false;
    bool skipBigFiles = false;
    bool skipOldFiles = true;
};

// The yes-or-no questions of an upload. The engine composes every text; the
// kind only chooses the buttons.
enum class EUploadQuestion
{
    // "Do you want to retry?" after a failed pass: Yes, No and Cancel; only
    // Yes answers true.
    Retry,
    // A server whose host key is not in the known-hosts file yet.
    UnknownHostKey,
    // A server that offers no encryption, before the password is sent.
    UnencryptedLogin,
};

// Everything the upload asks of the user, on the GUI thread. The dialogs
// layer implements it over the program's dialogs, parented to the main
// window; tests register a scripted fake. Every call may run the toolkit's
// event loop.
class IUploadUi
{
public:
    virtual ~IUploadUi() = default;

    // The options dialog, filled from options; false for Cancel. On OK the
    // entered values are written back into options.
    virtual bool askUploadOptions(const kem::core::stringw& title, const kem::core::stringw& prompt,
                                  SUploadOptions& options) = 0;

    // The overwrite warning with its check box (unticked at first); false for
    // Cancel. dontShowAgain receives the check box after OK.
    virtual bool confirmWarning(const kem::core::stringw& title, const kem::core::stringw& message,
                                const kem::core::stringw& checkBoxLabel, bool& dontShowAgain) = 0;

    // A progress window from 0 to range with a Skip button; an earlier one is
    // replaced.
    virtual void beginProgress(const kem::core::stringw& title, const kem::core::stringw& message, s32 range) = 0;
    // Moves the bar and lets the toolkit handle input; true when the user
    // pressed Skip since the last call.
    virtual bool updateProgress(s32 value, const kem::core::stringw& message) = 0;
    // Closes the progress window; nothing when none is shown.
    virtual void endProgress() = 0;

    virtual bool ask(EUploadQuestion question, const kem::core::stringw& message) = 0;
    // A message with an OK button.
    virtual void showMessage(const kem::core::stringw& message) = 0;
};

// Without a registered user interface the upload asks nothing and does
// nothing.
inline constinit kem::core::RegisteredSlot<IUploadUi> uploadUiSlot;
} // namespace kem::publish

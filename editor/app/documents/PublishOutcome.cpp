/*
 * Turns the report of a finished publishing run into one message for the user. The outcome comes
 * first, either the success text or the reasons for failing, and notes that apply to both follow
 * as paragraphs of their own. Everything is appended to one string, so a run with nothing to tell
 * yields an empty one.
 */
#include "app/documents/PublishOutcome.h"

#include "core/text/UiTexts.h"
#include "core/platform/kemSystemErrorText.h"
#include "model/output/SPublishReport.h"

namespace kem::app
{
namespace
{
const char16_t* reasonText(EPublishFailure reason)
{
    switch (reason)
    {
    case EPublishFailure::PathOutsideTarget:
        return texts::sPublishFileOutsideTarget;
    case EPublishFailure::CannotCreate:
        return texts::sPublishFileCannotCreate;
    case EPublishFailure::WriteFailed:
        return texts::sPublishFileWriteFailed;
    case EPublishFailure::SourceUnreadable:
        return texts::sPublishFileSourceUnreadable;
    case EPublishFailure::ImageNotSaved:
        return texts::sPublishFileImageNotSaved;
    case EPublishFailure::MissingResource:
        return texts::sPublishFileMissingResource;
    case EPublishFailure::TargetTaken:
        return texts::sPublishFileTargetTaken;
    case EPublishFailure::NoLoginPage:
        return texts::sPublishPageWithoutLoginPage;
    }
    // Reached only by a value none of the cases names; the caller appends the result, so it must
    // get a text.
    return texts::sPublishFileCannotCreate;
}

// Sets a blank line before the text unless it is the first, so that each section can be added
// without knowing which ones came before.
void appendParagraph(core::stringw& message, const char16_t* text)
{
    if (!message.empty())
        message.append(u"\n\n");
    message.append(text);
}
} // namespace

core::stringw describePublishOutcome(const SPublishReport& report, EPublishRoad road, const core::stringw& folder,
                                     const core::stringw& pagePath)
{
    core::stringw message;
    // The user chose to go back before anything was written.
    if (report.turnedBack)
        return message;
    if (report.succeeded())
    {
        // Other successful runs add nothing here, but the sections further down may still fill the
        // message.
        if (road == EPublishRoad::LocalFolder && !pagePath.empty())
        {
            message.append(texts::sPublishLocalSuccess);
            message.append(folder);
        }
    }
    else
    {
        // Not exclusive: a cancelled run that also has failures shows both paragraphs.
        if (report.cancelled)
            appendParagraph(message, texts::sPublishCancelled);
        if (!report.failures.empty())
        {
            appendParagraph(message, texts::sPublishFilesNotWritten);
            // One line per file, such as "/out/a.html: reason (system error)".
            for (u32 i = 0; i < report.failures.size(); ++i)
            {
                const SPublishFailure& failure = report.failures[i];
                message.append(u"\n");
                message.append(failure.fullPath);
                message.append(u": ");
                message.append(reasonText(failure.reason));
                // The source path follows the reason directly, so that text has to end with its
                // own separator.
                if (failure.reason == EPublishFailure::SourceUnreadable)
                    message.append(failure.sourcePath);
                // Zero means that no system error was recorded, and the brackets are left out.
                if (failure.systemError != 0)
                {
                    message.append(u" (");
                    message.append(platform::systemErrorText(failure.systemError));
                    message.append(u")");
                }
            }
        }
        if (!report.refusedLoginPage.empty())
        {
            appendParagraph(message, texts::sPublishLoginPageRefused);
            message.append(report.refusedLoginPage);
        }
    }
    // Outside the branch above, so this and the following lists are told after a success as well.
    if (!report.unguardedLoginPage.empty())
    {
        appendParagraph(message, texts::sPublishLoginPageUnguarded);
        message.append(report.unguardedLoginPage);
    }
    if (!report.unconfirmedOutsideFiles.empty())
    {
        appendParagraph(message, texts::sPublishOutsideFilesLeftOut);
        for (u32 i = 0; i < report.unconfirmedOutsideFiles.size(); ++i)
        {
            message.append(u"\n");
            message.append(report.unconfirmedOutsideFiles[i]);
        }
    }
    if (!report.loginsWithoutPassword.empty())
    {
        appendParagraph(message, texts::sPublishLoginsWithoutPassword);
        for (u32 i = 0; i < report.loginsWithoutPassword.size(); ++i)
        {
            message.append(u"\n");
            message.append(report.loginsWithoutPassword[i]);
        }
    }
    return message;
}
} // namespace kem::app

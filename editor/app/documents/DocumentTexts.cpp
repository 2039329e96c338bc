/*
 * Builds the main window's title and the messages about a failed or partly damaged load, out of
 * the shared UI texts. The functions keep no state and show nothing themselves. A failure message
 * is found by looking its result up in a small table.
 */
#include "app/documents/DocumentTexts.h"

#include "core/text/UiTexts.h"

namespace kem::app
{
namespace
{
struct SLoadFailureReason
{
    ProjectFile::ELoadResult result;
    // Holds the address of the text variable, not the text: the characters are fetched only when a
    // message is built, so a language loaded by then is the one shown.
    const char16_t* const* reason;
};

// Every result but a successful load; a code missing here is a load that
// succeeded.
constexpr SLoadFailureReason loadFailureReasons[] = {
    {ProjectFile::ELR_NO_FILE, &texts::sSceneFileLoadFailedPart2Reason4},
    {ProjectFile::ELR_NOT_A_PROJECT, &texts::sSceneFileLoadFailedPart2Reason3},
    {ProjectFile::ELR_NEWER_VERSION, &texts::sSceneFileLoadFailedPart2Reason2},
};
} // namespace

core::stringw documentTitle(const core::stringw& fileName, bool modified)
{
    core::stringw title;
    if (!fileName.empty())
    {
        title = texts::sAppTitleShort;
        title += u" - ";
        title += fileName;
    }
    else
    {
        title = texts::sAppTitle;
        title += u" - ";
        title += texts::sUntitledDocument;
    }
    // The mark goes on last, so both kinds of title get it.
    if (modified)
        title += u"*";
    return title;
}

core::stringw loadFailureMessage(const core::stringw& path, ProjectFile::ELoadResult result)
{
    for (const SLoadFailureReason& row : loadFailureReasons)
        if (row.result == result)
        {
            core::stringw message(texts::sSceneFileLoadFailedPart1);
            message += path;
            message += *row.reason;
            return message;
        }
    // No row matched: the empty string tells the caller that there is no failure to report.
    return core::stringw();
}

core::stringw loadedDamagedMessage(const core::stringw& path)
{
    core::stringw message(texts::sSceneFileLoadedDamaged);
    // The path may hold "{1}" itself: it is put in last, once.
    return message.replaceAll(u"{1}", path);
}
} // namespace kem::app

/*
 * Checks the wording the user sees about a document: the window title, the reason a load failed
 * and the warning for a file that loaded only in part. The functions return their texts, so no
 * window is needed. Each text is narrowed first, to be compared with plain literals.
 */
#include "app/documents/DocumentTexts.h"

#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace documenttextstest
{
using kem::app::documentTitle;
using kem::app::loadedDamagedMessage;
using kem::app::loadFailureMessage;

TEST(DocumentTexts, TheTitleNamesTheFileAndMarksUnsavedChanges)
{
    struct SCase
    {
        // Empty for a document without a file. The star depends on the modified flag alone, so a
        // title without a file name can have it too.
        const char16_t* fileName;
        bool modified;
        std::string title;
    } cases[] = {
        {u"", false, "Quillfold - Unsaved Website"},
        {u"", true, "Quillfold - Unsaved Website*"},
        {u"/home/ann/site.qfdd", false, "Quillfold - /home/ann/site.qfdd"},
        {u"/home/ann/site.qfdd", true, "Quillfold - /home/ann/site.qfdd*"},
        {u"/home/ann/R&D/site.qfdd", false, "Quillfold - /home/ann/R&D/site.qfdd"},
    };
    for (const SCase& row : cases)
        EXPECT_EQ(filetest::narrow(documentTitle(row.fileName, row.modified)), row.title);
}

TEST(DocumentTexts, EveryFailedLoadNamesTheFileAndTheReason)
{
    struct SCase
    {
        // ELR_LOADED is no failure and must give an empty message.
        ProjectFile::ELoadResult result;
        std::string message;
    } cases[] = {
        {ProjectFile::ELR_NO_FILE, "Error loading document '/a/b.qfdd', the file could not be opened."},
        {ProjectFile::ELR_NOT_A_PROJECT,
         "Error loading document '/a/b.qfdd', the document is corrupted or is no Quillfold file."},
        {ProjectFile::ELR_NEWER_VERSION,
         "Error loading document '/a/b.qfdd', the document was saved with a newer version of this program."},
        {ProjectFile::ELR_LOADED, ""},
    };
    for (const SCase& row : cases)
        EXPECT_EQ(filetest::narrow(loadFailureMessage(u"/a/b.qfdd", row.result)), row.message) << row.result;
}

TEST(DocumentTexts, ADamagedFileThatLoadedInPartIsNamedOnceAsItIs)
{
    // The path itself contains "{1}", which must come out unchanged and not be filled in like a
    // placeholder.
    const std::string message = filetest::narrow(loadedDamagedMessage(u"/a/{1}/b.qfdd"));
    // With position 0, rfind can only match at the very start, so this tests the beginning of the
    // message.
    EXPECT_EQ(message.rfind("The document '/a/{1}/b.qfdd' is damaged: only the parts that could be read were loaded", 0),
              0u)
        << message;
    EXPECT_NE(message.find("save under a new name"), std::string::npos) << message;
}

} // namespace documenttextstest

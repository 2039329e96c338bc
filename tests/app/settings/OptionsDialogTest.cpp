// The options dialog on a project, its language list read from language
// files in a test folder, its settings in a private XDG home.

#include "app/settings/OptionsDialog.h"
#include "app/SettingsTestSupport.h"
#include "app/settings/LanguageList.h"
#include "app/settings/SettingsStore.h"
#include "core/text/kemUtf.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/DialogTestSupport.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace optionsdialogtest
{
namespace
{
using kem::core::stringw;

// Comparing in UTF-8 lets a failed expectation print readable text. The std::string returned is a
// copy, made before the converted temporary goes away.
std::string narrow(const stringw& text)
{
    return kem::core::wideToUtf8(text).c_str();
}

// The entry comes from a plain text search, not from parsed XML. With oname first, the first
// "name=" is the one inside "oname=", so Italian's own name appears twice. Blanks around the
// equals sign hide lang altogether, while missing names only leave their places empty, as in "nl -
// ()".
TEST(LanguageList, AnEntryNeedsATwoLetterLangAndTakesTheFirstOfEachAttribute)
{
    struct SCase
    {
        const char* head;
        const char* entry; // null: not listed
    } cases[] = {
        {"<l lang=\"de\" name=\"German\" oname=\"Deutsch\">", "de - Deutsch (German)"},
        {"<?xml?>\n<l name=\"French\" lang=\"fr\" oname=\"Fran\xC3\xA7" "ais\">", "fr - Fran\xC3\xA7" "ais (French)"},
        // name= found inside oname= when oname comes first.
        {"<l lang=\"it\" oname=\"Italiano\" name=\"Italian\">", "it - Italiano (Italiano)"},
        {"<l lang=\"deu\" name=\"German\" oname=\"Deutsch\">", nullptr},
        {"<l name=\"German\" oname=\"Deutsch\">", nullptr},
        {"<l lang=\"nl\">", "nl -  ()"},
        {"<l lang = \"de\">", nullptr},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.head);
        const auto entry = kem::app::languageListEntry(c.head);
        EXPECT_EQ(entry ? narrow(*entry) : "(not listed)", c.entry ? c.entry : "(not listed)");
    }
}

// An empty setting picks entry 0, "Automatic". "frx" is cut to "fr" and finds entry 2, "d" is too
// short to match, and "de" fits entries 1 and 3, of which the first wins.
TEST(LanguageList, SelectsTheEntryOfTheSettingsFirstTwoCharacters)
{
    const std::vector<stringw> entries{stringw(u"Automatic"), stringw(u"de - Deutsch (German)"),
                                       stringw(u"fr - Fran\u00E7ais (French)"), stringw(u"de - Schwiizerd\u00FCtsch ()")};
    struct SCase
    {
        const char16_t* setting;
        int index;
    } cases[] = {{u"", 0}, {u"de", 1}, {u"fr", 2}, {u"frx", 2}, {u"d", -1}, {u"es", -1}};
    for (const SCase& c : cases)
        EXPECT_EQ(kem::app::findLanguageEntry(entries, stringw(c.setting)), c.index) << narrow(stringw(c.setting));
    EXPECT_EQ(narrow(kem::app::languageCodeOfEntry(entries, 2)), "fr");
    // Entry 0 yields an empty code instead of the "Au" its text begins with, and so does the index
    // -1 of a list without a selection.
    EXPECT_EQ(narrow(kem::app::languageCodeOfEntry(entries, 0)), "");
    EXPECT_EQ(narrow(kem::app::languageCodeOfEntry(entries, -1)), "");
}

// Gives the tests a project and a language folder of their own. Language files and settings have
// to be in place before a dialog is constructed, because its controls are checked right after
// construction, without showing it.
class OptionsDialogTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wxtest::ensureGui());
        std::filesystem::create_directories(Folder.path("language"));
        // Set on the class, not on a dialog, so it holds for the dialogs the test constructs
        // later.
        OptionsDialog::setLanguageFolderForTesting(Folder.wide("language"));
        Project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        // Version 2 is the list's "HTML 5" and version 1 its "HTML 4"; the tests below rely on
        // both.
        Project->setHTMLVersion(2);
    }
    void TearDown() override
    {
        // The folder setting outlives the test, so it is pointed at a folder that was never made.
        // Otherwise a later dialog in this process could look for the files of a finished test.
        OptionsDialog::setLanguageFolderForTesting(Folder.wide("no-such-folder"));
        // The undo manager is shared through get(), so steps left in it would make canUndo() true
        // in the next test.
        UndoManager::destroyInstance();
    }

    void addLanguageFile(const std::string& name, const std::string& head)
    {
        filetest::writeText(Folder.path("language/" + name), head);
    }

    // Shows the dialog, lets change set its controls, presses the button and
    // answers the restart notice if one shows; whether it showed.
    bool run(int button, const std::function<void(OptionsDialog&)>& change)
    {
        bool noticeShown = false;
        // The dialog works on the shared undo manager, which is how a test can look at canUndo()
        // after the dialog is gone.
        OptionsDialog dialog(nullptr, *Project, UndoManager::get(true));
        const int result = dialogtest::showModalAnd(dialog,
                                                    [&]
                                                    {
                                                        change(dialog);
                                                        // Queued before the click, because OK may open the
                                                        // modal notice inside the click and not return until
                                                        // it is answered. The notice's own event loop then
                                                        // runs the queued call.
                                                        wxTheApp->CallAfter([&] { answerNotice(noticeShown); });
                                                        dialogtest::click(dialog, button);
                                                    });
        // The modal result is the id of the button pressed: 5100 is wxID_OK and 5101 is
        // wxID_CANCEL.
        EXPECT_EQ(result, button);
        // Without a notice the answer is still queued: it must run while
        // noticeShown lives.
        wxTheApp->ProcessPendingEvents();
        return noticeShown;
    }

    // Sets shown only when a notice was found, so a run without one leaves it false.
    static void answerNotice(bool& shown)
    {
        // The options dialog is itself a top level window and still open here; the cast passes
        // over it and leaves only the notice.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* notice = dynamic_cast<CustomButtonMsgBoxDialog*>(window); notice && notice->IsModal())
            {
                shown = true;
                dialogtest::click(*notice, 5100);
            }
    }

    static void select(wxChoice* list, const char* entry)
    {
        const int index = list->FindString(wxString::FromUTF8(entry));
        // A failed assertion leaves only this function: the test goes on with the old selection,
        // but is marked as failed.
        ASSERT_NE(index, wxNOT_FOUND) << entry;
        list->SetSelection(index);
    }

    kem::RefPtr<WebDocument> Project;
};

// Three of the four files must stay out of the list: one for its three-letter code, one because
// lang= comes too late, and notes.txt although its content alone would make an entry.
TEST_F(OptionsDialogTest, ShowsTheProjectsSettingsAndTheLanguagesOfTheLanguageFiles)
{
    addLanguageFile("quillfold_language_de.xml", "<l lang=\"de\" name=\"German\" oname=\"Deutsch\">");
    addLanguageFile("three.xml", "<l lang=\"deu\" name=\"German\" oname=\"Deutsch\">");
    // lang= beyond the first 1024 bytes is not read.
    addLanguageFile("late.xml", std::string(1024, ' ') + "<l lang=\"fr\">");
    addLanguageFile("notes.txt", "<l lang=\"es\">");
    kem::app::setLanguageSetting(stringw(u"de"));
    Project->setImageSubDirectory(stringw(u"pictures"), nullptr);
    Project->setUseExternalCSS(true);
    Project->setHTMLEncodeUnicodeCharacters(false);

    OptionsDialog dialog(nullptr, *Project, UndoManager::get(true));
    wxChoice* languages = dialog.getLanguageList();
    // "Automatic" plus the single valid file.
    ASSERT_EQ(languages->GetCount(), 2u);
    EXPECT_EQ(languages->GetString(0), "Automatic");
    EXPECT_EQ(languages->GetString(1), "de - Deutsch (German)");
    EXPECT_EQ(languages->GetSelection(), 1);
    EXPECT_EQ(dialog.getVersionList()->GetStringSelection(), "HTML 5");
    EXPECT_EQ(dialog.getImageFolderField()->GetValue(), "pictures");
    EXPECT_TRUE(dialog.getExternalCssBox()->GetValue());
    EXPECT_FALSE(dialog.getEncodeBox()->GetValue());
    // The box says "remember" while the stored flag says "do not store", so the two are opposites.
    EXPECT_EQ(dialog.getRememberWindowsBox()->GetValue(), !kem::app::getDoNotStoreWindowPositions());
}

// Enter presses OK, as in every other dialog of the program.
TEST_F(OptionsDialogTest, OkIsTheDefaultButton)
{
    OptionsDialog dialog(nullptr, *Project, UndoManager::get(true));
    EXPECT_EQ(dialog.GetDefaultItem(), dialog.FindWindow(wxID_OK));
}

// OK writes the project's settings as one undo step, which takes them all
// back; an OK that changes nothing records nothing, and Cancel writes nothing.
TEST_F(OptionsDialogTest, OkRecordsTheProjectSettingsAsOneUndoStepAndCancelWritesNothing)
{
    UndoManager* undo = UndoManager::get(true);
    // Called with a null second argument, this records no undo step; the canUndo() check after the
    // first run depends on that.
    Project->setImageSubDirectory(stringw(u"images"), nullptr);
    Project->setHTMLEncodeUnicodeCharacters(false);
    EXPECT_FALSE(run(5100, [](OptionsDialog&) {}));
    EXPECT_FALSE(undo->canUndo());

    // Cancel after real changes: neither the project nor the undo history may show them.
    EXPECT_FALSE(run(5101,
                     [](OptionsDialog& dialog)
                     {
                         dialog.getImageFolderField()->SetValue("elsewhere");
                         dialog.getEncodeBox()->SetValue(true);
                     }));
    EXPECT_EQ(narrow(Project->getImageSubDirectory()), "images");
    EXPECT_FALSE(Project->getHTMLEncodeUnicodeCharacters());
    EXPECT_FALSE(undo->canUndo());

    EXPECT_FALSE(run(5100,
                     [](OptionsDialog& dialog)
                     {
                         dialog.getImageFolderField()->SetValue(" My Pictures ");
                         dialog.getExternalCssBox()->SetValue(true);
                         dialog.getEncodeBox()->SetValue(true);
                         select(dialog.getVersionList(), "HTML 4");
                     }));
    // The folder name is tidied on OK: the outer blanks go, the capitals become small and the
    // inner blank becomes an underscore.
    EXPECT_EQ(narrow(Project->getImageSubDirectory()), "my_pictures");
    EXPECT_TRUE(Project->getUseExternalCSS());
    EXPECT_TRUE(Project->getHTMLEncodeUnicodeCharacters());
    EXPECT_EQ(Project->getHTMLVersion(), 1);
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    // Four settings changed, yet one undo empties the history, so they were recorded together.
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(narrow(Project->getImageSubDirectory()), "images");
    EXPECT_FALSE(Project->getUseExternalCSS());
    EXPECT_FALSE(Project->getHTMLEncodeUnicodeCharacters());
    EXPECT_EQ(Project->getHTMLVersion(), 2);
}

// A new language is stored after a notice that it needs a restart; the same
// language again stores nothing and says nothing.
TEST_F(OptionsDialogTest, ANewLanguageIsStoredAfterTheRestartNotice)
{
    addLanguageFile("quillfold_language_de.xml", "<l lang=\"de\" name=\"German\" oname=\"Deutsch\">");
    // Stored before the dialog is built, so "de" is already selected and an untouched OK counts as
    // no change.
    kem::app::setLanguageSetting(stringw(u"de"));
    EXPECT_FALSE(run(5100, [](OptionsDialog&) {}));
    EXPECT_EQ(narrow(kem::app::getLanguageSetting()), "de");

    EXPECT_TRUE(run(5100, [](OptionsDialog& dialog) { select(dialog.getLanguageList(), "Automatic"); }));
    // "Automatic" is stored as an empty text, not as a code.
    EXPECT_EQ(narrow(kem::app::getLanguageSetting()), "");

    EXPECT_TRUE(run(5100, [](OptionsDialog& dialog) { select(dialog.getLanguageList(), "de - Deutsch (German)"); }));
    EXPECT_EQ(narrow(kem::app::getLanguageSetting()), "de");

    // Cancel drops the selection without a notice, and "de" stays stored.
    EXPECT_FALSE(run(5101, [](OptionsDialog& dialog) { select(dialog.getLanguageList(), "Automatic"); }));
    EXPECT_EQ(narrow(kem::app::getLanguageSetting()), "de");
}

// Not remembering the window layout also forgets the stored one, so the next
// start uses the default panes; remembering again only clears the flag.
TEST_F(OptionsDialogTest, NotRememberingWindowsForgetsTheStoredLayout)
{
    // A fresh account starts with the flag set, so it is cleared first; otherwise unticking the
    // box would change nothing.
    kem::app::setDoNotStoreWindowPositions(false);
    kem::app::setWindowLayout(stringw(u"layout"));
    run(5100, [](OptionsDialog& dialog) { dialog.getRememberWindowsBox()->SetValue(false); });
    EXPECT_TRUE(kem::app::getDoNotStoreWindowPositions());
    EXPECT_EQ(narrow(kem::app::getWindowLayout()), "");

    // The setter stores a layout even while the flag says not to. That gives the second OK
    // something it could wrongly delete.
    kem::app::setWindowLayout(stringw(u"layout"));
    run(5100, [](OptionsDialog& dialog) { dialog.getRememberWindowsBox()->SetValue(true); });
    EXPECT_FALSE(kem::app::getDoNotStoreWindowPositions());
    EXPECT_EQ(narrow(kem::app::getWindowLayout()), "layout");
}
} // namespace

} // namespace optionsdialogtest

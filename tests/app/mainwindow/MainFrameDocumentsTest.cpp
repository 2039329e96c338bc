// The main window's project commands as the user gives them, the file
// dialogs answered by the test: the project saved, opened again from the
// recent files, the title that follows, and the questions and messages on
// the way.

#include "app/SettingsTestSupport.h"
#include "app/commands/CommandIds.h"
#include "app/documents/DocumentFileChooser.h"
#include "app/mainwindow/MainFrame.h"
#include "app/settings/SettingsStore.h"
#include "core/text/kemUtf.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/DialogIds.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/WebsiteFromTemplateDialog.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "ui/view/MainView.h"
#include "ui/widgets/ImageListControl.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace mainframedocumentstest
{
namespace
{
using kem::core::stringw;

stringw wide(const std::string& text)
{
    return kem::core::utf8ToWide(text.c_str());
}

// The answers a user gives the file dialogs, in turn; empty: Cancel.
struct ScriptedFileChooser : DocumentFileChooser
{
    stringw chooseFileToOpen(wxWindow*, const stringw& startFolder) override { return next(startFolder, nullptr); }
    stringw chooseFileToSave(wxWindow*, const stringw& startFolder, const char16_t* extension) override
    {
        return next(startFolder, extension);
    }
    stringw next(const stringw& startFolder, const char16_t* extension)
    {
        startFolders->push_back(filetest::narrow(startFolder));
        extensions->push_back(extension ? filetest::narrow(extension) : "");
        if (answers->empty())
        {
            ADD_FAILURE() << "a file dialog nobody expected";
            return stringw();
        }
        const std::string answer = answers->front();
        answers->pop_front();
        return wide(answer);
    }
    std::deque<std::string>* answers = nullptr;
    std::vector<std::string>* startFolders = nullptr;
    std::vector<std::string>* extensions = nullptr;
};

// For this thread's file accesses while it lives, the test is a user who
// owns dataFolder but not programFolder, as with a program installed by the
// system: programFolder's mode refuses new files to all, and root, whom
// modes do not stop, acts as the account "nobody" on files.
class ScopedUserOfInstalledProgram
{
public:
    ScopedUserOfInstalledProgram(const std::string& testFolder, const std::string& programFolder,
                                 const std::string& dataFolder)
        : ProgramFolder(programFolder)
    {
        ::chmod(ProgramFolder.c_str(), 0555);
        if (::geteuid() != 0)
            return;
        // The test's own folder lets the other user pass through to its
        // data folder.
        ::chmod(testFolder.c_str(), 0711);
        std::filesystem::create_directories(dataFolder);
        EXPECT_EQ(::chown(dataFolder.c_str(), nobody, nobody), 0);
        ::setfsgid(nobody);
        ::setfsuid(nobody);
    }
    ~ScopedUserOfInstalledProgram()
    {
        if (::geteuid() == 0)
        {
            ::setfsuid(0);
            ::setfsgid(0);
        }
        ::chmod(ProgramFolder.c_str(), 0755);
    }
    ScopedUserOfInstalledProgram(const ScopedUserOfInstalledProgram&) = delete;
    ScopedUserOfInstalledProgram& operator=(const ScopedUserOfInstalledProgram&) = delete;

private:
    static constexpr uid_t nobody = 65534;
    std::string ProgramFolder;
};

class MainFrameDocuments : public SettingsTest
{
protected:
    MainFrameDocuments()
    {
        registerModelElementTypes();
        registerPageElementTypes();
    }
    void SetUp() override
    {
        ASSERT_TRUE(wxtest::ensureGui());
        Frame = new MainFrame(nullptr, wxSize(800, 600));
        auto chooser = std::make_unique<ScriptedFileChooser>();
        chooser->answers = &Answers;
        chooser->startFolders = &StartFolders;
        chooser->extensions = &Extensions;
        Frame->setFileChooser(std::move(chooser));
        std::filesystem::create_directories(Folder.path("templates"));
        Frame->setTemplatesFolder(wide(Folder.path("templates")));
    }
    void TearDown() override
    {
        EXPECT_TRUE(Answers.empty()) << "answers left for dialogs that never came";
        if (Frame)
            Frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    std::string saveProject(const std::string& path, const char16_t* pageName)
    {
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        project->addPage(nullptr, nullptr, false)->setName(pageName);
        EXPECT_TRUE(project->saveAs(wide(path), 0));
        return path;
    }
    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(Frame);
        Frame->ProcessWindowEvent(event);
    }
    // One user edit: a heading on the current page, in one undo step.
    void edit()
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        createElementByType(ElementType::Heading, Frame->getCurrentPage(), undo)->drop();
    }
    std::string title() const { return Frame->GetTitle().utf8_string(); }
    std::vector<std::string> recentFiles() const
    {
        std::vector<std::string> paths;
        for (const stringw& path : Frame->getRecentFiles().entries())
            paths.push_back(filetest::narrow(path));
        return paths;
    }
    std::vector<std::string> recentMenu() const
    {
        std::vector<std::string> labels;
        const wxMenu* menu = Frame->GetMenuBar()->FindItem(cmdid::openRecent)->GetSubMenu();
        for (const wxMenuItem* item : menu->GetMenuItems())
            labels.push_back(std::to_string(item->GetId()) + " " + item->GetItemLabelText().utf8_string());
        return labels;
    }
    std::string pageName() const
    {
        WebHierarchicalElement* page = Frame->getCurrentPage();
        return page ? filetest::narrow(page->getName()) : "";
    }
    // Answers the next message box or question with the button and keeps
    // what it said.
    void answerNextBox(int button)
    {
        dialogtest::whenShown<CustomButtonMsgBoxDialog>([this, button](CustomButtonMsgBoxDialog& box)
                                                        { answer(box, button); });
    }
    // Answers the next count boxes with the button, each once it is shown:
    // for a command that asks and then reports, two boxes in turn.
    void answerBoxesInTurn(int button, int count)
    {
        // Made here, not with the fixture: a fixture that runs first in the
        // program is made before the toolkit is started.
        BoxTimer = std::make_unique<wxTimer>();
        BoxTimer->Bind(wxEVT_TIMER,
                       [this, button, count](wxTimerEvent&) mutable
                       {
                           for (wxWindow* window : wxTopLevelWindows)
                               if (auto* box = dynamic_cast<CustomButtonMsgBoxDialog*>(window); box && box->IsModal())
                               {
                                   answer(*box, button);
                                   if (--count == 0)
                                       BoxTimer->Stop();
                                   return;
                               }
                       });
        BoxTimer->Start(20);
    }
    void answer(CustomButtonMsgBoxDialog& box, int button)
    {
        std::string text;
        for (wxStaticText* line : dialogtest::childrenOf<wxStaticText>(box))
            text += dialogtest::utf8(line->GetLabel());
        Boxes.push_back(dialogtest::utf8(box.GetTitle()) + ": " + text);
        dialogtest::click(box, button);
    }

    MainFrame* Frame = nullptr;
    std::deque<std::string> Answers;
    std::vector<std::string> StartFolders;
    std::vector<std::string> Extensions;
    std::vector<std::string> Boxes;
    std::unique_ptr<wxTimer> BoxTimer;
};
} // namespace

// A new site is unsaved; an edit marks it, Save asks for a name and saves,
// and the file, the recent files and the folder the dialogs start in follow;
// undoing to the saved step clears the mark again.
TEST_F(MainFrameDocuments, SaveAsNamesTheProjectAndTheTitleFollowsItsChanges)
{
    ASSERT_TRUE(Frame->getDocument());
    EXPECT_EQ(pageName(), "index.html");
    EXPECT_EQ(title(), "Quillfold - Unsaved Website");
    edit();
    EXPECT_EQ(title(), "Quillfold - Unsaved Website*");

    std::filesystem::create_directories(Folder.path("sites"));
    const std::string path = Folder.path("sites/mine.qfdd");
    Answers.push_back(Folder.path("sites/mine"));
    command(cmdid::save);
    EXPECT_EQ(Extensions, (std::vector<std::string>{"qfdd"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(title(), "Quillfold - " + path);
    EXPECT_EQ(recentFiles(), (std::vector<std::string>{path}));
    EXPECT_EQ(recentMenu(), (std::vector<std::string>{"6009 " + path}));
    EXPECT_EQ(filetest::narrow(kem::app::getLastSaveFolder()), Folder.path("sites"));
    EXPECT_EQ(filetest::narrow(Frame->getDefaultSaveFolder()), Folder.path("sites"));

    edit();
    EXPECT_EQ(title(), "Quillfold - " + path + "*");
    UndoManager::get(true)->undo();
    EXPECT_EQ(title(), "Quillfold - " + path);
    UndoManager::get(true)->redo();
    EXPECT_EQ(title(), "Quillfold - " + path + "*");
    command(cmdid::save);
    EXPECT_EQ(title(), "Quillfold - " + path);

    // What was saved opens again with its edits.
    auto reloaded = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    ASSERT_EQ(reloaded->loadFromFile(wide(path)), ProjectFile::ELR_LOADED);
    EXPECT_EQ(reloaded->findFirstOfType(ElementType::Page, false)->getChildren().size(), 2u);
}

// Save As adds the extension to a name typed without one; a project of that
// name is replaced only after the user agreed.
TEST_F(MainFrameDocuments, SaveAsAsksBeforeReplacingTheProjectItsAddedExtensionNames)
{
    const std::string path = Folder.path("mine.qfdd");
    filetest::writeText(path, "the other project");
    edit();
    Answers.push_back(Folder.path("mine"));
    answerNextBox(dialogid::no);
    command(cmdid::saveAs);
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Overwrite file?: The following file already exists:" + path}));
    EXPECT_EQ(filetest::readText(path), "the other project");
    EXPECT_TRUE(Frame->isModified());

    Answers.push_back(Folder.path("mine"));
    answerNextBox(dialogid::yes);
    command(cmdid::saveAs);
    EXPECT_EQ(title(), "Quillfold - " + path);
    auto reloaded = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    EXPECT_EQ(reloaded->loadFromFile(wide(path)), ProjectFile::ELR_LOADED);
}

// A Save As that cannot write says so; the recent files and the folder the
// dialogs start in stay, and the project keeps its changes.
TEST_F(MainFrameDocuments, AFailedSaveAsSaysSoAndChangesNothingElse)
{
    std::filesystem::create_directories(Folder.path("before"));
    kem::app::setLastSaveFolder(wide(Folder.path("before")));
    edit();
    Answers.push_back(Folder.path("missing/folder/site.qfdd"));
    answerNextBox(wxID_OK);
    command(cmdid::saveAs);
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Quillfold: Could not write file"}));
    EXPECT_TRUE(recentFiles().empty());
    EXPECT_EQ(filetest::narrow(kem::app::getLastSaveFolder()), Folder.path("before"));
    EXPECT_EQ(StartFolders, (std::vector<std::string>{Folder.path("before")}));
    EXPECT_TRUE(Frame->isModified());
    EXPECT_TRUE(filetest::narrow(Frame->getDocument()->getFileName()).empty());
    EXPECT_FALSE(std::filesystem::exists(Folder.path("missing")));
}

// Opening another project over one with unsaved changes asks first, from
// the file dialog and from the recent files; Cancel keeps the project and
// its changes.
TEST_F(MainFrameDocuments, OpeningOverUnsavedChangesAsksFirst)
{
    const std::string other = saveProject(Folder.path("other.qfdd"), u"other.html");
    Frame->addRecentFile(wide(other));
    for (int road : {cmdid::open, cmdid::firstRecentFile})
    {
        SCOPED_TRACE(road);
        edit();
        WebDocument* before = Frame->getDocument();
        if (road == cmdid::open)
            Answers.push_back(other);
        answerNextBox(wxID_CANCEL);
        command(road);
        EXPECT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Frame->getDocument(), before);
        EXPECT_TRUE(Frame->isModified());

        if (road == cmdid::open)
            Answers.push_back(other);
        answerNextBox(wxID_OK);
        command(road);
        EXPECT_EQ(Boxes.size(), 2u);
        EXPECT_EQ(pageName(), "other.html");
        EXPECT_FALSE(Frame->isModified());
        EXPECT_EQ(recentFiles(), (std::vector<std::string>{other}));
        Frame->newDocument();
        Boxes.clear();
    }
}

// The file chosen to open is remembered before it loads: one that does not
// load is named with the reason and still leads the recent files, its folder
// is where the dialogs start next, and the open project stays.
TEST_F(MainFrameDocuments, AFileChosenToOpenIsRememberedWhetherOrNotItLoads)
{
    std::filesystem::create_directories(Folder.path("sites"));
    const std::string missing = Folder.path("sites/missing.qfdd");
    Answers.push_back(missing);
    answerNextBox(wxID_OK);
    command(cmdid::open);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Loading Failed: Error loading document '" + missing + "', the file could not be opened.");
    EXPECT_EQ(recentFiles(), (std::vector<std::string>{missing}));
    EXPECT_EQ(recentMenu(), (std::vector<std::string>{"6009 " + missing}));
    EXPECT_EQ(filetest::narrow(kem::app::getLastSaveFolder()), Folder.path("sites"));
    EXPECT_EQ(pageName(), "index.html");

    // The next Open starts there; the entry a loaded file pushed down is
    // put back in front when chosen, though it still does not load.
    const std::string other = saveProject(Folder.path("other.qfdd"), u"other.html");
    Answers.push_back(other);
    command(cmdid::open);
    EXPECT_EQ(StartFolders.back(), Folder.path("sites"));
    EXPECT_EQ(recentFiles(), (std::vector<std::string>{other, missing}));
    answerBoxesInTurn(wxID_OK, 2);
    command(cmdid::firstRecentFile + 1);
    EXPECT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(recentFiles(), (std::vector<std::string>{missing, other}));
    EXPECT_EQ(pageName(), "other.html");
}

// A damaged file that loaded in part says so as it opens, before the user
// could save over it.
TEST_F(MainFrameDocuments, ADamagedFileSaysSoAsItOpens)
{
    const std::string path = Folder.path("damaged.qfdd");
    auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    WebHierarchicalElement* page = project->addPage(nullptr, nullptr, false);
    for (int i = 0; i < 20; ++i)
        createElementByType(ElementType::Heading, page, nullptr)->drop();
    ASSERT_TRUE(project->saveAs(wide(path), 0));
    std::filesystem::resize_file(path, std::filesystem::file_size(path) * 2 / 3);
    auto check = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    ASSERT_EQ(check->loadFromFile(wide(path)), ProjectFile::ELR_LOADED);
    ASSERT_TRUE(check->wasLastLoadDamaged());

    answerNextBox(wxID_OK);
    EXPECT_TRUE(Frame->openDocument(wide(path), false));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("Quillfold: The document '" + path + "' is damaged", 0), 0u) << Boxes[0];
}

// A file cut where its embedded files begin holds every element it had, so
// nothing fails as it is read; it opens with the message all the same.
TEST_F(MainFrameDocuments, AFileCutWhereAChunkEndsSaysItIsDamaged)
{
    const std::string path = Folder.path("cut.qfdd");
    auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    project->addPage(nullptr, nullptr, false);
    ASSERT_TRUE(project->saveAs(wide(path), ProjectFile::ESF_EMBED_FILES));
    // The empty embedded-files chunk (6 bytes) and the end chunk (10).
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 16);

    answerNextBox(wxID_OK);
    EXPECT_TRUE(Frame->openDocument(wide(path), false));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("Quillfold: The document '" + path + "' is damaged", 0), 0u) << Boxes[0];
}

// A template named on the command line opens as a new site: it has no file
// name, so Save asks for one and never writes over the template. Chosen in
// the file dialog it is the file itself, name, recent entry and all: that
// is how a template is opened to be changed.
TEST_F(MainFrameDocuments, ATemplateOpensAsANewUnsavedSiteFromTheCommandLine)
{
    const std::string shop = saveProject(Folder.path("templates/shop.qfdt"), u"shop.html");
    const auto templateBytes = std::filesystem::file_size(shop);
    kem::core::array<stringw> arguments;
    arguments.push_back(u"quillfold");
    arguments.push_back(wide(Folder.path("templates/./shop.qfdt")));
    Frame->handleCommandLine(arguments);
    EXPECT_EQ(pageName(), "shop.html");
    EXPECT_TRUE(Frame->getDocument()->getFileName().empty());
    EXPECT_EQ(title(), "Quillfold - Unsaved Website");
    EXPECT_TRUE(recentFiles().empty());

    edit();
    Answers.push_back("");
    command(cmdid::save);
    EXPECT_EQ(std::filesystem::file_size(shop), templateBytes);

    std::filesystem::create_directories(Folder.path("sites"));
    const std::string opened = Folder.path("sites/../templates/./shop.qfdt");
    Answers.push_back(opened);
    answerNextBox(wxID_OK);
    command(cmdid::open);
    EXPECT_EQ(Boxes.size(), 1u) << "the unsaved changes were given up without a question";
    EXPECT_EQ(pageName(), "shop.html");
    EXPECT_EQ(filetest::narrow(Frame->getDocument()->getFileName()), opened);
    EXPECT_EQ(title(), "Quillfold - " + opened);
    EXPECT_EQ(recentFiles(), (std::vector<std::string>{opened}));

    // Beside the templates folder is not in it.
    std::filesystem::create_directories(Folder.path("templates2"));
    const std::string near = saveProject(Folder.path("templates2/near.qfdd"), u"near.html");
    EXPECT_TRUE(Frame->openDocument(wide(near), false));
    EXPECT_EQ(filetest::narrow(Frame->getDocument()->getFileName()), near);
}

// New asks first, then offers "Empty Page" and the templates: a template
// opens as a new unsaved site, "Empty Page" makes one empty page, and Cancel
// keeps the project as it was, changes and all.
TEST_F(MainFrameDocuments, NewStartsASiteFromTheChosenTemplate)
{
    saveProject(Folder.path("templates/shop.qfdt"), u"shop.html");
    edit();
    WebDocument* before = Frame->getDocument();
    answerNextBox(wxID_CANCEL);
    command(cmdid::newSite);
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Quillfold: Are you sure you want to create a new file now? All "
                                               "changes to the current file will be lost."}));
    EXPECT_EQ(Frame->getDocument(), before);

    // Each case: the entry chosen (-1: Cancel), then the page shown.
    const struct
    {
        int entry;
        const char* page;
        bool sameProject;
    } cases[] = {{-1, "index.html", true}, {1, "shop.html", false}, {0, "index.html", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entry);
        before = Frame->getDocument();
        std::vector<std::string> labels;
        dialogtest::whenShown<WebsiteFromTemplateDialog>(
            [&labels, &c](WebsiteFromTemplateDialog& dialog)
            {
                for (const WebsiteFromTemplateDialog::SPrefab& entry : dialog.getEntries())
                    labels.push_back(filetest::narrow(entry.displayName));
                if (c.entry < 0)
                    return dialogtest::pressEscape(dialog);
                dialog.getList()->setSelection(c.entry);
                dialogtest::click(dialog, wxID_OK);
            });
        Frame->newSiteFromTemplate(false);
        EXPECT_EQ(labels, (std::vector<std::string>{"Empty Page", "shop"}));
        EXPECT_EQ(Frame->getDocument() == before, c.sameProject);
        EXPECT_EQ(pageName(), c.page);
        EXPECT_EQ(Frame->isModified(), c.sameProject);
        EXPECT_EQ(title(), std::string("Quillfold - Unsaved Website") + (c.sameProject ? "*" : ""));
        EXPECT_TRUE(Frame->getDocument()->getFileName().empty());
    }
    EXPECT_TRUE(recentFiles().empty());
}

// Save As Template starts in the templates folder and, saved there, changes
// neither the recent files nor the folder the dialogs start in.
TEST_F(MainFrameDocuments, SaveAsTemplateLeavesTheRecentFilesAlone)
{
    Answers.push_back(Folder.path("templates/mine"));
    command(cmdid::saveAsTemplate);
    EXPECT_EQ(StartFolders, (std::vector<std::string>{Folder.path("templates")}));
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder.path("templates/mine.qfdt")));
    EXPECT_TRUE(recentFiles().empty());
    EXPECT_TRUE(kem::app::getLastSaveFolder().empty());
}

// An installed program's templates folder that the user cannot write: Save
// As Template starts in the user's own templates folder, the template lands
// there with a picture of its first page, and New lists it beside the
// program's templates with that picture.
TEST_F(MainFrameDocuments, ATemplateTheProgramFolderCannotTakeIsKeptForTheUser)
{
    saveProject(Folder.path("templates/shop.qfdt"), u"shop.html");
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        auto* words = static_cast<WebDocumentTextNode*>(
            createElementByType(ElementType::TextNode, Frame->getCurrentPage(), undo));
        words->setPosition(40, 40, undo);
        words->insertText(u"Words on the first page", 0, undo);
        words->drop();
    }
    const std::string userFolder = Folder.path("data/Loomtrace/templates");
    Answers.push_back(userFolder + "/mine");
    {
        ScopedUserOfInstalledProgram installed(Folder.path(), Folder.path("templates"), Folder.path("data"));
        // A message that the save failed is answered, and kept.
        answerBoxesInTurn(wxID_OK, 1);
        command(cmdid::saveAsTemplate);
        BoxTimer->Stop();
    }
    EXPECT_EQ(Boxes, std::vector<std::string>{});
    EXPECT_EQ(StartFolders, (std::vector<std::string>{userFolder}));
    EXPECT_TRUE(std::filesystem::is_regular_file(userFolder + "/mine.qfdt"));
    EXPECT_FALSE(std::filesystem::exists(Folder.path("templates/mine.qfdt")));
    EXPECT_TRUE(recentFiles().empty());

    // The picture is the page as drawn: the words' ink on white, at the
    // size of the list's cells.
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(wxString::FromUTF8(userFolder + "/mine.bmp"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(picture.GetWidth(), 130);
    EXPECT_EQ(picture.GetHeight(), 150);
    int inked = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            inked += picture.GetRed(x, y) < 160 ? 1 : 0;
    EXPECT_GT(inked, 0);
    EXPECT_LT(inked, 130 * 150 / 4);

    std::vector<std::string> labels;
    bool sameAsSaved = false;
    dialogtest::whenShown<WebsiteFromTemplateDialog>(
        [&](WebsiteFromTemplateDialog& dialog)
        {
            for (const WebsiteFromTemplateDialog::SPrefab& entry : dialog.getEntries())
            {
                labels.push_back(filetest::narrow(entry.displayName));
                if (entry.displayName == u"mine")
                {
                    const wxImage shown = entry.icon.ConvertToImage();
                    const wxImage saved =
                        WebsiteFromTemplateDialog::loadPicture(wide(userFolder + "/mine.bmp")).ConvertToImage();
                    sameAsSaved = shown.IsOk() && saved.IsOk() && shown.GetSize() == saved.GetSize() &&
                                  std::equal(shown.GetData(), shown.GetData() + 130 * 150 * 3, saved.GetData());
                }
            }
            dialog.getList()->setSelection(1);
            dialogtest::click(dialog, wxID_OK);
        });
    Frame->newSiteFromTemplate(false);
    EXPECT_EQ(labels, (std::vector<std::string>{"Empty Page", "mine", "shop"}));
    EXPECT_TRUE(sameAsSaved);
    // Made from the user's template, the site is a new one.
    EXPECT_TRUE(Frame->getDocument()->getFileName().empty());
    EXPECT_EQ(pageName(), "index.html");
}

// The recent files reopen their project; the open one's entry does nothing.
TEST_F(MainFrameDocuments, TheRecentFilesReopenTheirProjects)
{
    std::filesystem::create_directories(Folder.path("a&b"));
    const std::string a = saveProject(Folder.path("a&b/a.qfdd"), u"a.html");
    const std::string b = saveProject(Folder.path("b.qfdd"), u"b.html");
    Frame->addRecentFile(wide(a));
    Frame->addRecentFile(wide(b));
    EXPECT_EQ(recentMenu(), (std::vector<std::string>{"6009 " + b, "6010 " + a}));

    answerNextBox(wxID_OK);
    command(cmdid::firstRecentFile + 1);
    EXPECT_EQ(pageName(), "a.html");
    EXPECT_EQ(recentFiles(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(title(), "Quillfold - " + a);
    // The open project's own entry asks nothing and changes nothing.
    command(cmdid::firstRecentFile);
    EXPECT_EQ(Boxes.size(), 1u);
    command(cmdid::firstRecentFile + 5);
    EXPECT_EQ(pageName(), "a.html");
}

// Closing the window with unsaved changes asks; Cancel keeps it open.
TEST_F(MainFrameDocuments, ClosingWithUnsavedChangesAsksFirst)
{
    edit();
    answerNextBox(wxID_CANCEL);
    EXPECT_FALSE(Frame->Close(false));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Quillfold: Are you sure you want to close this program now? All changes to the current file "
                        "will be lost.");
    answerNextBox(wxID_OK);
    EXPECT_TRUE(Frame->Close(false));
    Frame = nullptr;
}

} // namespace mainframedocumentstest

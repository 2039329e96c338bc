// Preview and Publish to local disk run from the main window on an open
// project, the folder question, the overwrite question and the closing
// message answered as a user answers them.

#include "app/MainFrameTestSupport.h"
#include "app/documents/PublishOutcome.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/UserSelectDirectoryDialog.h"
#include "model/output/SPublishReport.h"
#include "model/platform/PasswordHash.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "support/HeadlessChromium.h"
#include "support/NuHtmlChecker.h"
#include "support/model/ColouredBox.h"
#include "ui/canvas/WebDocumentEditor.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>
#include <wx/timer.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <sstream>

namespace publishcommandstest
{
namespace
{
using namespace mainframetest;
using kem::app::EPublishRoad;

std::string outcome(const SPublishReport& report, EPublishRoad road, const stringw& pagePath = u"/site/index.html")
{
    return filetest::narrow(kem::app::describePublishOutcome(report, road, stringw(u"/site"), pagePath));
}

TEST(PublishOutcome, SuccessOnlyWhenTheRunSaysSoAndEveryProblemNamed)
{
    SPublishReport fine;
    fine.pagesWritten = 3;
    EXPECT_EQ(outcome(fine, EPublishRoad::LocalFolder), "Published the website sucessfully to: /site");
    EXPECT_EQ(outcome(fine, EPublishRoad::Preview), "");
    EXPECT_EQ(outcome(fine, EPublishRoad::Internet), "");
    // Without an open page there is no page to point at: the site is
    // written, and nothing is said.
    EXPECT_EQ(outcome(fine, EPublishRoad::LocalFolder, stringw()), "");

    SPublishReport cancelled = fine;
    cancelled.cancelled = true;
    EXPECT_EQ(outcome(cancelled, EPublishRoad::LocalFolder),
              "Publishing was cancelled: the website was not written completely.");

    SPublishReport failed = fine;
    failed.failures.push_back({stringw(u"/site/a.html"), stringw(), EPublishFailure::CannotCreate});
    failed.failures.push_back(
        {stringw(u"/site/img/b.png"), stringw(u"/home/b.png"), EPublishFailure::SourceUnreadable});
    failed.failures.push_back({stringw(u"/site/members.html"), stringw(), EPublishFailure::NoLoginPage});
    failed.unconfirmedOutsideFiles.push_back(stringw(u"/etc/c.pdf"));
    failed.loginsWithoutPassword.push_back(stringw(u"anna"));
    failed.loginsWithoutPassword.push_back(stringw(u"bob"));
    EXPECT_EQ(outcome(failed, EPublishRoad::Preview),
              "These files of the website could not be written:\n"
              "/site/a.html: the file could not be created\n"
              "/site/img/b.png: the file to copy could not be read: /home/b.png\n"
              "/site/members.html: the page holds a password protection, but the project has no login page; it "
              "was not published, so that its content is not shown to everyone (paste the password protection "
              "onto the page again to make the login page)\n\n"
              "These linked files were not published, as you chose:\n/etc/c.pdf\n\n"
              "These users have no password and cannot log in to the protected pages; give each a password in "
              "the password protection's properties:\nanna\nbob");

    // A site written whole still warns about users who cannot log in.
    SPublishReport withoutPassword = fine;
    withoutPassword.loginsWithoutPassword.push_back(stringw(u"bob"));
    EXPECT_EQ(outcome(withoutPassword, EPublishRoad::LocalFolder),
              "Published the website sucessfully to: /site\n\n"
              "These users have no password and cannot log in to the protected pages; give each a password in "
              "the password protection's properties:\nbob");
}

// A login page that could not be guarded is named also when the site was
// written whole; going back at the question before the run says nothing.
TEST(PublishOutcome, AnUnguardedLoginPageIsNamedAndGoingBackSaysNothing)
{
    SPublishReport fine;
    fine.pagesWritten = 3;
    fine.unguardedLoginPage = stringw(u"login.php");
    EXPECT_EQ(outcome(fine, EPublishRoad::LocalFolder),
              "Published the website sucessfully to: /site\n\n"
              "The login page holds a password protection, but it was published without one, as visitors must "
              "open it to log in; remove the password protection from it, and put nothing there that only members "
              "may see: login.php");
    EXPECT_EQ(outcome(fine, EPublishRoad::Internet),
              "The login page holds a password protection, but it was published without one, as visitors must "
              "open it to log in; remove the password protection from it, and put nothing there that only members "
              "may see: login.php");

    SPublishReport turnedBack;
    turnedBack.turnedBack = true;
    for (const EPublishRoad road : {EPublishRoad::Preview, EPublishRoad::LocalFolder, EPublishRoad::Internet})
        EXPECT_EQ(outcome(turnedBack, road), "");
}

// Answers the dialogs the command shows, in order, each by a step of the
// script; the texts of the message boxes are kept.
class DialogScript
{
public:
    using Step = std::function<void(wxDialog&)>;
    explicit DialogScript(std::deque<Step> steps) : Steps(std::move(steps))
    {
        Timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { answer(); });
        Timer.Start(50);
    }
    bool done() const { return Steps.empty(); }
    std::vector<std::string> Messages;

private:
    void answer()
    {
        if (Steps.empty())
            return;
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (!dialog || !dialog->IsModal() || dialog->GetChildren().empty())
                continue;
            if (!dynamic_cast<UserSelectDirectoryDialog*>(dialog) && !dynamic_cast<CustomButtonMsgBoxDialog*>(dialog))
                continue;
            if (dynamic_cast<CustomButtonMsgBoxDialog*>(dialog))
                for (wxStaticText* text : dialogtest::childrenOf<wxStaticText>(*dialog))
                    Messages.push_back(text->GetLabel().utf8_string());
            Step step = Steps.front();
            Steps.pop_front();
            step(*dialog);
            return;
        }
    }

    std::deque<Step> Steps;
    wxTimer Timer;
};

DialogScript::Step press(int id)
{
    return [id](wxDialog& dialog) { dialogtest::click(dialog, id); };
}

bool anyContains(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

// Publish to local disk into the folder the project names, the folder
// question and the closing message confirmed.
void publishToItsFolder(const std::function<void(int)>& command, const std::string& site)
{
    DialogScript script({press(5100), press(5100)});
    command(6097);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(anyContains(script.Messages, "Published the website sucessfully to: " + site));
}

// A first publish writes the site and says where; the same folder again
// records no undo step. A second run asks before overwriting: Yes to All
// overwrites the rest unasked; Cancel ends the run, and the user is told.
TEST_F(MainFrameWithProject, PublishToAFolderAsksBeforeOverwritingAndSaysHowTheRunEnded)
{
    const std::string site = Folder.path("site");
    std::filesystem::create_directories(site);
    openFromCommandLine(saveProject("p.qfdd",
                                    [](WebDocument& project)
                                    {
                                        project.addPage(nullptr, nullptr, false);
                                        project.addPage(nullptr, nullptr, false);
                                    }));
    ASSERT_TRUE(Frame->getDocument());
    Frame->getDocument()->setLocalPublishTarget(wide(site), nullptr);
    UndoManager* undo = UndoManager::get(true);
    const auto stepBefore = undo->getLastCompletedStep();

    publishToItsFolder([this](int id) { command(id); }, site);
    EXPECT_TRUE(std::filesystem::exists(site + "/index.html"));
    EXPECT_EQ(undo->getLastCompletedStep(), stepBefore);

    {
        DialogScript script({press(5100), press(3002), press(5100)});
        command(6097);
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(anyContains(script.Messages, "The following file already exists:"));
        EXPECT_TRUE(anyContains(script.Messages, "Published the website sucessfully"));
    }
    {
        DialogScript script({press(5100), press(5101), press(5100)});
        command(6097);
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(anyContains(script.Messages, "Publishing was cancelled"));
        EXPECT_FALSE(anyContains(script.Messages, "sucessfully"));
    }
}

// A page whose name is longer than a file system holds (a project file's
// name is taken as written) cannot be written: the message names the file
// and gives the system's reason, the other pages are published.
TEST_F(MainFrameWithProject, AFileTheSystemRefusesIsNamedWithTheSystemsReason)
{
    const std::string site = Folder.path("site");
    std::filesystem::create_directories(site);
    const std::string longName(300, 'n');
    openFromCommandLine(saveProject("p.qfdd",
                                    [&](WebDocument& project)
                                    {
                                        project.setLocalPublishTarget(wide(site), nullptr);
                                        project.addPage(nullptr, nullptr, false);
                                        project.addPage(nullptr, nullptr, false)->setName(wide(longName + ".html"));
                                    }));
    ASSERT_TRUE(Frame->getDocument());
    DialogScript script({press(5100), press(5100)});
    command(6097);
    EXPECT_TRUE(script.done());
    // The box's lines, wrapped to the display, read as the message.
    std::string told;
    for (const std::string& line : script.Messages)
        told += line;
    EXPECT_NE(told.find("These files of the website could not be written:" + site + "/" + longName +
                        ".html: the file could not be created (File name too long)"),
              std::string::npos)
        << told;
    EXPECT_TRUE(std::filesystem::exists(site + "/index.html"));
}

// A login that still has the password a template comes with: the main
// window asks before the run writes anything; No goes back without a word,
// Yes publishes.
TEST_F(MainFrameWithProject, PublishingWithATemplatesPasswordAsksFirst)
{
    const std::string site = Folder.path("site");
    std::filesystem::create_directories(site);
    openFromCommandLine(saveProject("p.qfdd",
                                    [](WebDocument& project)
                                    {
                                        project.addPage(nullptr, nullptr, false);
                                        SUserAndPasswordData login;
                                        login.userName = stringw(u"member");
                                        login.password = makePasswordHash(stringw(u"letmein"));
                                        project.getPasswordProtectionData().users.push_back(login);
                                    }));
    ASSERT_TRUE(Frame->getDocument());
    Frame->getDocument()->setLocalPublishTarget(wide(site), nullptr);
    {
        DialogScript script({press(5100), press(5104)});
        command(6097);
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(anyContains(script.Messages, "These logins still have the password a template comes with"));
        EXPECT_TRUE(anyContains(script.Messages, "member"));
        EXPECT_FALSE(anyContains(script.Messages, "Published"));
        EXPECT_TRUE(std::filesystem::is_empty(site));
    }
    {
        DialogScript script({press(5100), press(5103), press(5100)});
        command(6097);
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(anyContains(script.Messages, "Published the website sucessfully to: " + site));
        EXPECT_TRUE(std::filesystem::exists(site + "/index.html"));
    }
}

// Publishing writes the project out and changes nothing in it: a freshly
// opened project published to a folder is still unmodified, with no step to
// undo, whatever kinds of element its page holds.
class PublishingLeavesTheProjectAlone : public MainFrameWithProject,
                                        public ::testing::WithParamInterface<ElementTypeCode>
{
};

TEST_P(PublishingLeavesTheProjectAlone, NoUndoStepAndNotModified)
{
    const std::string site = Folder.path("site");
    std::filesystem::create_directories(site);
    openFromCommandLine(saveProject("p.qfdd",
                                    [&](WebDocument& project)
                                    {
                                        project.setLocalPublishTarget(wide(site), nullptr);
                                        auto* page = project.addPage(nullptr, nullptr, false);
                                        // The page holds the element; the caller's reference goes.
                                        WebHierarchicalElement* made = createElementByType(GetParam(), page, nullptr);
                                        ASSERT_TRUE(made);
                                        made->drop();
                                    }));
    ASSERT_TRUE(Frame->getDocument());
    Frame->Show();
    wxtest::settle();
    // The element selected, as a user looks at it before publishing.
    WebHierarchicalElement* shown = Frame->getCurrentPage();
    ASSERT_TRUE(shown);
    ASSERT_FALSE(shown->getChildren().empty());
    Frame->setSelectedElement(*shown->getChildren().begin(), true, true);
    wxtest::settle();
    ASSERT_FALSE(Frame->isModified());
    UndoManager* undo = UndoManager::get(true);
    const auto stepBefore = undo->getLastCompletedStep();

    publishToItsFolder([this](int id) { command(id); }, site);
    wxtest::settle();
    EXPECT_EQ(undo->getLastCompletedStep(), stepBefore);
    EXPECT_FALSE(Frame->isModified());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PublishingLeavesTheProjectAlone,
                         ::testing::Values(ElementType::TextNode, ElementType::Heading, ElementType::Shape,
                                           ElementType::FlexibleShape, ElementType::ResponsiveContainer,
                                           ElementType::ColumnsContainer, ElementType::Line, ElementType::MultiPoly,
                                           ElementType::Image, ElementType::Form, ElementType::Button,
                                           ElementType::CheckBox, ElementType::ComboBox, ElementType::DatePicker,
                                           ElementType::HiddenFormField, ElementType::RadioButton,
                                           ElementType::TextEdit, ElementType::CodeHTML, ElementType::CodeJavaScript,
                                           ElementType::CodePHP, ElementType::ContentPlaceholder, ElementType::Flash,
                                           ElementType::HTML5Audio, ElementType::HTML5Video, ElementType::IFrame,
                                           ElementType::ImageGallery, ElementType::Java, ElementType::Menu,
                                           ElementType::NamedAnchor, ElementType::PDF, ElementType::Quicktime,
                                           ElementType::SlideShow, ElementType::Table, ElementType::Youtube),
                         [](const ::testing::TestParamInfo<ElementTypeCode>& info)
                         {
                             std::string name;
                             for (int shift = 0; shift < 32; shift += 8)
                                 name += static_cast<char>((info.param >> shift) & 0xff);
                             return name;
                         });

// After the page has loaded, "scroll" holds how wide the document is and
// how wide the window is.
const char* const scrollWidthScript = R"(<script>
window.addEventListener('load', function () {
  const out = document.createElement('pre');
  out.id = 'scroll';
  out.textContent = document.documentElement.scrollWidth + ' ' + window.innerWidth;
  document.body.appendChild(out);
});
</script>
)";

// A page whose content reaches 960 pixels across is published the same from
// a window narrower than that and from one much wider, and a 1024 x 768
// browser window shows it without scrolling sideways.
TEST_F(MainFrameWithProject, WhatIsPublishedDoesNotDependOnTheWindowsSize)
{
    openFromCommandLine(saveProject("p.qfdd",
                                    [](WebDocument& project)
                                    {
                                        auto* page = static_cast<Diagram*>(project.addPage(nullptr, nullptr, false));
                                        page->setHeadCode(stringw(scrollWidthScript));
                                        addColouredBox(page, 0, 20, 960, 100, 0xff2060c0);
                                    }));
    ASSERT_TRUE(Frame->getDocument());
    Frame->Show();
    WebDocumentEditor* editor = Frame->getCurrentEditor();
    ASSERT_TRUE(editor);

    std::vector<std::string> pages;
    std::vector<int> canvasWidths;
    for (const wxSize window : {wxSize(900, 700), wxSize(1580, 1000)})
    {
        Frame->SetClientSize(window);
        ASSERT_TRUE(wxtest::settleUntil([&] { return Frame->GetClientSize() == window; }));
        // The panes and the canvas take their share of the new size.
        wxtest::settle();
        canvasWidths.push_back(editor->GetClientSize().x);
        const std::string site = Folder.path("site" + std::to_string(window.x));
        std::filesystem::create_directories(site);
        Frame->getDocument()->setLocalPublishTarget(wide(site), nullptr);
        DialogScript script({press(5100), press(5100)});
        command(6097);
        EXPECT_TRUE(script.done());
        pages.push_back(filetest::readText(site + "/index.html"));
    }
    ASSERT_LT(canvasWidths[0], 960);
    ASSERT_GT(canvasWidths[1], 1024);
    ASSERT_FALSE(pages[0].empty());
    EXPECT_EQ(pages[0], pages[1]);
    EXPECT_NE(pages[1].find("width:960px;"), std::string::npos) << pages[1];

    const std::string errors = Folder.path("chromium-errors.txt");
    const chromiumtest::SDomDump shown =
        chromiumtest::dumpDom(Folder.path(""), Folder.path("site1580/index.html"), errors, 1024, 768);
    ASSERT_TRUE(shown.exitedCleanly()) << "finished " << shown.finished << ", status " << shown.status << "\n"
                                       << filetest::readText(errors);
    const std::string open = "<pre id=\"scroll\">";
    const size_t at = shown.dom.find(open);
    ASSERT_NE(at, std::string::npos) << shown.dom;
    std::istringstream widths(shown.dom.substr(at + open.size()));
    int documentWidth = 0;
    int windowWidth = 0;
    widths >> documentWidth >> windowWidth;
    EXPECT_EQ(windowWidth, 1024);
    EXPECT_LE(documentWidth, windowWidth) << "the page scrolls sideways";
}
// The language and title a page has in the browser ("lang|title"), from a
// copy of the published file with a probe added.
std::string languageAndTitleInChromium(const std::string& folder, const std::string& page)
{
    std::string html = filetest::readText(page);
    const size_t bodyEnd = html.rfind("</body>");
    if (bodyEnd == std::string::npos)
        return "no body in " + page;
    html.insert(bodyEnd, "<pre id=\"probe\"></pre><script>document.getElementById('probe').textContent = "
                         "document.documentElement.lang + '|' + document.title;</script>\n");
    const std::string probed = folder + "/probed.html";
    filetest::writeText(probed, html);
    const std::string errors = folder + "/chromium-errors.txt";
    const chromiumtest::SDomDump shown = chromiumtest::dumpDom(folder, probed, errors, 800, 600);
    if (!shown.exitedCleanly())
        return "the browser failed: " + filetest::readText(errors);
    const std::string open = "<pre id=\"probe\">";
    const size_t at = shown.dom.find(open);
    if (at == std::string::npos)
        return "no probe in the page";
    return shown.dom.substr(at + open.size(), shown.dom.find("</pre>", at) - at - open.size());
}

// A page added beside a page in English is in English too, and a page
// without a title (the added one, the page of a new project) goes by its
// name: each published page is valid for the Nu checker and tells the
// browser its language and a title.
TEST_F(MainFrameWithProject, AnAddedPageSpeaksTheLanguageOfItsSiteAndEveryPageHasATitle)
{
    const std::string site = Folder.path("site");
    std::filesystem::create_directories(site);
    openFromCommandLine(saveProject("p.qfdd",
                                    [](WebDocument& project)
                                    {
                                        auto* home = static_cast<Diagram*>(project.addPage(nullptr, nullptr, false));
                                        home->setTitle(u"Home");
                                        home->setLanguage(u"en");
                                    }));
    ASSERT_TRUE(Frame->getDocument());
    Frame->Show();
    {
        AddPageAnswer answer;
        command(6084);
        EXPECT_EQ(answer.asked, 1);
    }
    ASSERT_TRUE(page(u"UntitledPage.html"));
    Frame->getDocument()->setLocalPublishTarget(wide(site), nullptr);
    publishToItsFolder([this](int id) { command(id); }, site);

    const std::string newSite = Folder.path("new-site");
    std::filesystem::create_directories(newSite);
    Frame->newDocument();
    ASSERT_TRUE(Frame->getDocument());
    Frame->getDocument()->setLocalPublishTarget(wide(newSite), nullptr);
    publishToItsFolder([this](int id) { command(id); }, newSite);

    const std::string added = site + "/untitledpage.html";
    const std::string newProjectsPage = newSite + "/index.html";
    EXPECT_EQ(htmlcheck::runChecker({site + "/index.html", added, newProjectsPage}), "");
    const std::string probes = Folder.path("probes");
    std::filesystem::create_directories(probes);
    EXPECT_EQ(languageAndTitleInChromium(probes, site + "/index.html"), "en|Home");
    EXPECT_EQ(languageAndTitleInChromium(probes, added), "en|UntitledPage.html");
    EXPECT_EQ(languageAndTitleInChromium(probes, newProjectsPage), "|index.html");
}
} // namespace

} // namespace publishcommandstest

// Preview and Publish to local disk run from the main window on an open
// project, the folder question, the overwrite question and the closing
// message answered as a user answers them.

#include "MainFrameTestSupport.h"
#include "app/PublishOutcome.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/UserSelectDirectoryDialog.h"
#include "model/output/SPublishReport.h"
#include "model/tree/UndoManager.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>
#include <wx/timer.h>

#include <deque>
#include <filesystem>
#include <functional>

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

    {
        DialogScript script({press(5100), press(5100)});
        command(6097);
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(anyContains(script.Messages, "Published the website sucessfully to: " + site));
    }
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
} // namespace

} // namespace publishcommandstest

// The update pane in the main window as the program makes it: the check's
// schedule kept in the settings, the request to a local HTTPS server with a
// test certificate authority, and what the pane then shows.

#include "app/update/UpdateCheckWindow.h"
#include "app/MainFrameTestSupport.h"
#include "app/UpdateServer.h"
#include "app/settings/SettingsStore.h"
#include "app/update/UpdateCheckSchedule.h"

#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>

namespace updatecheckwindowtest
{
namespace
{
using kem::app::formatSettingsDate;
using kem::app::localToday;
using mainframetest::MainFrameWithProject;

// Runs the toolkit's event loop until done() or the time limit.
bool runEventsUntil(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    wxGUIEventLoop loop;
    wxTimer check;
    check.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   if (done() || std::chrono::steady_clock::now() > deadline)
                       loop.Exit();
               });
    check.Start(20);
    loop.Run();
    return done();
}

kem::core::stringw daysAgo(int days)
{
    kem::app::SSettingsDate date = localToday();
    date.day -= days;
    while (date.day < 1)
    {
        date.day += 31;
        if (--date.month < 1)
        {
            date.month = 12;
            --date.year;
        }
    }
    return formatSettingsDate(date);
}

class UpdatePane : public MainFrameWithProject
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.started()) << "scripts/peers/update-server did not start";
        Server.serve("check", "3\nNew version");
        Server.serve("all", "0\nVersion 4 is out");
        Server.serve("remind", "1\nLater then");
        Server.serve("empty", "0\n  \n");
        Server.serve("nul", std::string("0\nVersion 5 \0with a tail\n", 25));
    }
    // The main window made with this stored date and service address.
    void startWith(const kem::core::stringw& lastCheck, const std::string& address)
    {
        if (!lastCheck.empty())
            kem::app::setUpdateCheckLastDate(lastCheck);
        kem::app::writeSettingString("UpdateCheckAddress", mainframetest::wide(address));
        MainFrameWithProject::SetUp();
        Pane = Frame->getUpdateWindow();
        // The check as the program makes it, without its seconds of waiting.
        Pane->setPeriods({.waitMilliseconds = 50, .pollMilliseconds = 20});
    }
    bool paneShown() { return Frame->getAuiManager().GetPane("updatewindow").IsShown(); }
    bool buttonShown(int id) { return wxWindow::FindWindowById(id, Pane)->IsShown(); }
    void click(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(wxWindow::FindWindowById(id, Pane));
        Pane->GetEventHandler()->ProcessEvent(event);
    }

    UpdateServer Server;
    filetest::ScopedEnv Authorities{"SSL_CERT_FILE", Server.trustedAuthority()};
    UpdateCheckWindow* Pane = nullptr;
};
} // namespace

TEST_F(UpdatePane, ADueCheckShowsTheMessageWithOnlyTheButtonsTheFlagsLeave)
{
    startWith(daysAgo(10), Server.address("check"));
    // The date is kept before anything is sent.
    EXPECT_EQ(kem::app::getUpdateCheckLastDate(), formatSettingsDate(localToday()));
    EXPECT_TRUE(Pane->isCheckScheduled());
    EXPECT_FALSE(paneShown());
    ASSERT_TRUE(runEventsUntil([this] { return paneShown(); }, std::chrono::seconds(40)));
    EXPECT_TRUE(Server.sawRequest("request /check?version=3.7.1linux agent=Quillfold/3.7.1 (linux)\n"));
    EXPECT_EQ(Pane->getShownMessage(), "New version");
    EXPECT_FALSE(buttonShown(UpdateCheckWindow::idRemindLater));
    EXPECT_FALSE(buttonShown(UpdateCheckWindow::idWebsite));
    EXPECT_TRUE(buttonShown(UpdateCheckWindow::idClose));
    click(UpdateCheckWindow::idClose);
    EXPECT_FALSE(paneShown());
}

TEST_F(UpdatePane, FlagsZeroLeaveEveryButtonTheWebsiteOpensAndRemindLaterHidesThePane)
{
    // The desktop's opener, replaced by one that notes what it was given.
    const std::string opened = Folder.path("opened.txt");
    std::filesystem::create_directories(Folder.path("bin"));
    filetest::writeText(Folder.path("bin/xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened + ".part'\nmv '" +
                                                         opened + ".part' '" + opened + "'\n");
    std::filesystem::permissions(Folder.path("bin/xdg-open"), std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    filetest::ScopedEnv programs("PATH", Folder.path("bin") + ":" + (path ? path : "/usr/bin:/bin"));

    startWith(u"1 1 2001", Server.address("all"));
    ASSERT_TRUE(runEventsUntil([this] { return paneShown(); }, std::chrono::seconds(40)));
    EXPECT_EQ(Pane->getShownMessage(), "Version 4 is out");
    EXPECT_TRUE(buttonShown(UpdateCheckWindow::idRemindLater));
    EXPECT_TRUE(buttonShown(UpdateCheckWindow::idWebsite));
    EXPECT_TRUE(buttonShown(UpdateCheckWindow::idClose));
    click(UpdateCheckWindow::idWebsite);
    EXPECT_TRUE(runEventsUntil([&] { return std::filesystem::exists(opened); }, std::chrono::seconds(20)));
    EXPECT_EQ(filetest::readText(opened), "https://www.veltrane.com/quillfold");
    EXPECT_TRUE(paneShown());
    click(UpdateCheckWindow::idRemindLater);
    EXPECT_FALSE(paneShown());
}

TEST_F(UpdatePane, APlainHttpAddressIsNeverAsked)
{
    std::string plain = Server.address("check");
    plain.replace(0, 5, "http");
    startWith(u"garbage", plain);
    EXPECT_EQ(kem::app::getUpdateCheckLastDate(), formatSettingsDate(localToday()));
    ASSERT_TRUE(runEventsUntil([this] { return Pane->isRequestSent(); }, std::chrono::seconds(40)));
    EXPECT_FALSE(paneShown());
    EXPECT_EQ(Server.log().find("request "), std::string::npos) << Server.log();
}

TEST_F(UpdatePane, NoCheckOnTheFirstStartNorWithinThreeDays)
{
    startWith(u"", Server.address("check"));
    EXPECT_EQ(kem::app::getUpdateCheckLastDate(), formatSettingsDate(localToday()));
    EXPECT_FALSE(Pane->isCheckScheduled());
    Frame->Destroy();
    wxTheApp->ProcessIdle();
    Frame = nullptr;

    const kem::core::stringw threeDaysAgo = daysAgo(3);
    startWith(threeDaysAgo, Server.address("check"));
    EXPECT_FALSE(Pane->isCheckScheduled());
    EXPECT_EQ(kem::app::getUpdateCheckLastDate(), threeDaysAgo);
}

// Bit 1 hides only "Remind me later"; bit 2 (above, with bit 1) the
// website's button.
TEST_F(UpdatePane, FlagOneHidesOnlyTheRemindLaterButton)
{
    startWith(u"1 1 2001", Server.address("remind"));
    ASSERT_TRUE(runEventsUntil([this] { return paneShown(); }, std::chrono::seconds(40)));
    EXPECT_FALSE(buttonShown(UpdateCheckWindow::idRemindLater));
    EXPECT_TRUE(buttonShown(UpdateCheckWindow::idWebsite));
    EXPECT_TRUE(buttonShown(UpdateCheckWindow::idClose));
}

// A reply without a message, once the check has ended, leaves the pane
// hidden.
TEST_F(UpdatePane, AnEmptyMessageShowsNothing)
{
    startWith(u"1 1 2001", Server.address("empty"));
    ASSERT_TRUE(runEventsUntil([this] { return Pane->isCheckOver(); }, std::chrono::seconds(40)));
    EXPECT_TRUE(Server.sawRequest("request /empty"));
    EXPECT_FALSE(paneShown());
}

// The field cannot hold a zero byte: the message is what comes before it.
TEST_F(UpdatePane, AMessageWithAZeroByteShowsWhatComesBeforeIt)
{
    startWith(u"1 1 2001", Server.address("nul"));
    ASSERT_TRUE(runEventsUntil([this] { return paneShown(); }, std::chrono::seconds(40)));
    EXPECT_EQ(Pane->getShownMessage(), "Version 5");
}

} // namespace updatecheckwindowtest

// The progress window of opening a project, driven as the loader drives it:
// a load that ends within half a second shows nothing, a longer one shows
// the window, which moves with the load, and a click on its Cancel button
// stops the load at the next report.

#include "app/documents/OpenProgress.h"

#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/progdlg.h>
#include <wx/uiaction.h>

#include <chrono>
#include <thread>

namespace openprogresstest
{
namespace
{
constexpr kem::s64 fileSize = 1000000;

wxGenericProgressDialog* shownProgressWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* progress = dynamic_cast<wxGenericProgressDialog*>(window); progress && progress->IsShown())
            return progress;
    return nullptr;
}

void waitPastTheDelay()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
}

class OpenProgressWindow : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
};

TEST_F(OpenProgressWindow, AQuickLoadShowsNoWindow)
{
    OpenProgress progress(nullptr);
    for (kem::s64 done = 0; done <= fileSize; done += fileSize / 10)
        EXPECT_TRUE(progress.goOn(done, fileSize));
    EXPECT_EQ(shownProgressWindow(), nullptr);
}

TEST_F(OpenProgressWindow, TheLastReportOfASlowLoadShowsNoWindow)
{
    // Whatever has to be read is read: a window now would only flash up.
    OpenProgress progress(nullptr);
    EXPECT_TRUE(progress.goOn(0, fileSize));
    waitPastTheDelay();
    EXPECT_TRUE(progress.goOn(fileSize, fileSize));
    EXPECT_EQ(shownProgressWindow(), nullptr);
}

TEST_F(OpenProgressWindow, ASlowLoadShowsTheWindowAndACancelClickStopsIt)
{
    OpenProgress progress(nullptr);
    EXPECT_TRUE(progress.goOn(0, fileSize));
    EXPECT_EQ(shownProgressWindow(), nullptr);
    waitPastTheDelay();
    ASSERT_TRUE(progress.goOn(fileSize / 4, fileSize));
    wxGenericProgressDialog* window = shownProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetValue(), window->GetRange() / 4);
    EXPECT_EQ(window->GetMessage(), "Loading the website...");

    // The window moves on at most ten times a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(progress.goOn(fileSize / 2, fileSize));
    EXPECT_EQ(window->GetValue(), window->GetRange() / 2);

    auto* cancel = dynamic_cast<wxButton*>(window->FindWindow(wxID_CANCEL));
    ASSERT_NE(cancel, nullptr);
    wxUIActionSimulator user;
    const wxRect button = cancel->GetScreenRect();
    user.MouseMove(button.GetLeft() + button.GetWidth() / 2, button.GetTop() + button.GetHeight() / 2);
    user.MouseClick();
    // The click comes in through the server: the load goes on meanwhile and
    // sees it at one of its next reports.
    bool goingOn = true;
    for (kem::s64 done = fileSize / 2; goingOn && done < fileSize; done += fileSize / 100)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(110));
        goingOn = progress.goOn(done, fileSize);
    }
    EXPECT_FALSE(goingOn) << "the click on Cancel did not stop the load";
    EXPECT_FALSE(progress.goOn(fileSize, fileSize)) << "a stopped load went on";
}
} // namespace

} // namespace openprogresstest

// Opening a large project in the started program: the progress window comes
// up over the project that is open, its Cancel (Escape) keeps that project
// as it was, and the same open without Cancel shows the large project.

#include "StartedProgram.h"
#include "core/kemUtf.h"
#include "elements/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>

namespace
{
using namespace startedtest;

constexpr kem::u32 boxColour = 0xff30a050;
const wxPoint boxAt(40, 30);
constexpr int boxWidth = 160;
constexpr int boxHeight = 90;
// The sanitized program reads the large project for many seconds.
constexpr auto loadTimeLimit = std::chrono::seconds(240);

class OpenProgress : public StartedProgram
{
protected:
    OpenProgress()
    {
        registerModelElementTypes();
        registerPageElementTypes();
    }
    ~OpenProgress() override { UndoManager::destroyInstance(); }

    std::string title(Window window) const { return X.utf8Text(window, "_NET_WM_NAME"); }

    // The project open first: one page with the box.
    void saveSmallProject(const std::string& path)
    {
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        WebHierarchicalElement* page = project->addPage(nullptr, nullptr, false);
        addColouredBox(page, boxAt.x, boxAt.y, boxWidth, boxHeight, boxColour);
        ASSERT_TRUE(project->saveAs(kem::core::utf8ToWide(path.c_str()), 0));
    }

    // File > Open Recent File > the first entry, and OK to the question
    // whether to give up the open project; the question's window.
    Window openFirstRecentFile(Window main)
    {
        X.focus(main);
        X.typeKeys({XK_Alt_L}, XK_f);
        X.typeKeys({}, XK_Down);
        X.typeKeys({}, XK_Down);
        X.typeKeys({}, XK_Right);
        X.typeKeys({}, XK_Return);
        const Window question = waitForDialog("Quillfold");
        if (question == None || !clickButton(question, 0, 2))
            return None;
        return question;
    }

    // The progress window: titled with the program's name as the question
    // was, but another window; None when none came.
    Window waitForProgress(Window question)
    {
        const Atom dialog = X.atom("_NET_WM_WINDOW_TYPE_DIALOG");
        Window progress = None;
        waitFor(
            [&]
            {
                for (const auto& [window, type] : X.shownWindows(Child))
                    if (window != question && type == dialog && title(window) == "Quillfold" &&
                        looksPainted(X.capture(window)))
                    {
                        progress = window;
                        return true;
                    }
                return false;
            },
            stepTimeLimit);
        return progress;
    }

    bool boxShown(Window main)
    {
        return waitFor(
            [&]
            {
                const wxRect box = boundsOf(X.capture(main), boxColour);
                return box.GetWidth() == boxWidth && box.GetHeight() == boxHeight;
            },
            stepTimeLimit);
    }
};
} // namespace

TEST_F(OpenProgress, CancelKeepsTheOpenProjectAndTheSameOpenWithoutCancelShowsTheLargeOne)
{
    const std::string small = (Home / "small.qfdd").string();
    const std::string large = (Home / "large.qfdd").string();
    saveSmallProject(small);
    // Tens of megabytes that take the sanitized program seconds to read.
    ASSERT_TRUE(saveProjectOfLongTexts(large, 300));
    ASSERT_GT(fs::file_size(large), 20u << 20);
    fs::create_directories(Home / "config/quillfold");
    std::ofstream(Home / "config/quillfold/settings.ini") << "recentFile1=" << large << "\n";

    start({small}, {"QF_NO_SPLASH_WAIT=1"});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    ASSERT_TRUE(waitFor([&] { return title(main) == "Quillfold - " + small; }, stepTimeLimit)) << title(main);
    ASSERT_TRUE(boxShown(main));

    const Window question = openFirstRecentFile(main);
    ASSERT_NE(question, None) << "no question before the open";
    const Window progress = waitForProgress(question);
    ASSERT_NE(progress, None) << "no progress window\n" << readFile(ErrorLog);
    // Held still while Escape is put in its queue: the key is met during the
    // load however fast the machine reads.
    ASSERT_EQ(::kill(Child, SIGSTOP), 0);
    const wxImage shown = X.capture(progress);
    X.focus(progress);
    X.typeKeys({}, XK_Escape);
    ASSERT_EQ(::kill(Child, SIGCONT), 0);
    save(shown, "openprogress-dialog.png");

    // No message: the user chose to stop. The project open before stays,
    // and the program goes on taking commands.
    ASSERT_TRUE(waitFor([&] { return X.shownWindows(Child).size() == 1; }, loadTimeLimit))
        << "the progress window stays";
    EXPECT_EQ(title(main), "Quillfold - " + small);
    EXPECT_TRUE(boxShown(main));

    const Window again = openFirstRecentFile(main);
    ASSERT_NE(again, None) << "the program took no command after the cancelled open";
    EXPECT_EQ(dialogTitled("Loading Failed"), None);
    ASSERT_TRUE(waitFor([&] { return title(main) == "Quillfold - " + large; }, loadTimeLimit)) << title(main);
    ASSERT_TRUE(waitFor([&] { return X.shownWindows(Child).size() == 1; }, stepTimeLimit));
    closeAndExpectCleanEnd(main);
}

// The editor started with a project file named on its command line, as a
// file manager or a shell starts it: the page shows, drawn on the screen, or
// the user is told why the file did not open.

#include "StartedProgram.h"
#include "core/kemUtf.h"
#include "elements/ElementClasses.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"

#include <X11/keysym.h>

namespace
{
using namespace startedtest;

// A colour nothing else on the screen has.
constexpr kem::u32 boxColour = 0xffc83296;
constexpr int boxWidth = 200;
constexpr int boxHeight = 120;

// How many pixels of the picture have the box's colour.
int boxPixels(const wxImage& image)
{
    int count = 0;
    const unsigned char* rgb = image.GetData();
    for (long i = 0; i < static_cast<long>(image.GetWidth()) * image.GetHeight(); ++i, rgb += 3)
        if (rgb[0] == ((boxColour >> 16) & 0xff) && rgb[1] == ((boxColour >> 8) & 0xff) && rgb[2] == (boxColour & 0xff))
            ++count;
    return count;
}

class ProjectFromCommandLine : public StartedProgram
{
protected:
    // A project whose one page holds one coloured box, saved in the test's
    // folder.
    std::string saveProject()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        WebHierarchicalElement* page = project->addPage(nullptr, nullptr, false);
        auto* box = static_cast<WebDocumentNode*>(createElementByType(ElementType::ResponsiveContainer, page, nullptr));
        box->drop();
        box->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
        box->setSizeXInPercent(false, nullptr);
        box->setSizeYInPercent(false, nullptr);
        box->setPosition(40, 30, nullptr);
        box->setSize(boxWidth, boxHeight, nullptr);
        box->setBackgroundColor(boxColour, nullptr);
        box->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
        const std::string path = (Home / "site.qfdd").string();
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.c_str()), 0));
        UndoManager::destroyInstance();
        return path;
    }

    Window waitForMainWindow()
    {
        Window main = None;
        waitFor([&] { return (main = X.findWindow(Child, EWindowKind::Normal)) != None || !running(); },
                startTimeLimit);
        return main;
    }

    // The shown window of the program titled title, or None.
    Window windowTitled(const std::string& title) const
    {
        for (const auto& [window, type] : X.shownWindows(Child))
            if (X.utf8Text(window, "_NET_WM_NAME") == title)
                return window;
        return None;
    }

    void closeAndExpectCleanEnd(Window main)
    {
        X.askToClose(main);
        EXPECT_EQ(waitForExit(), 0);
        const std::string errors = readFile(ErrorLog);
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"})
            EXPECT_EQ(errors.find(report), std::string::npos) << errors;
    }
};
} // namespace

TEST_F(ProjectFromCommandLine, ThePageOfTheProjectShowsInTheMainWindow)
{
    start({saveProject()}, {"QF_NO_SPLASH_WAIT=1"});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << "the program ended before its main window was shown:\n" << readFile(ErrorLog);

    wxImage shot;
    EXPECT_TRUE(waitFor(
        [&]
        {
            shot = X.capture(main);
            return boxPixels(shot) >= boxWidth * boxHeight * 9 / 10;
        },
        stepTimeLimit))
        << "the page's box is not on the screen (" << boxPixels(shot) << " pixels of its colour)";
    save(shot, "app-project-from-command-line.png");
    closeAndExpectCleanEnd(main);
}

TEST_F(ProjectFromCommandLine, AFileThatDoesNotOpenIsExplainedAndTheProgramGoesOn)
{
    start({(Home / "missing.qfdd").string()}, {"QF_NO_SPLASH_WAIT=1"});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << "the program ended before its main window was shown:\n" << readFile(ErrorLog);

    Window message = None;
    ASSERT_TRUE(waitFor([&] { return (message = windowTitled("Loading Failed")) != None; }, stepTimeLimit))
        << "no message about the file";
    wxImage shot;
    EXPECT_TRUE(waitFor(
        [&]
        {
            shot = X.capture(message);
            return looksPainted(shot) && distinctColours(shot) > 8;
        },
        stepTimeLimit));
    save(shot, "app-project-not-loaded.png");
    X.focus(message);
    X.typeKeys({}, XK_Return);
    ASSERT_TRUE(waitFor([&] { return windowTitled("Loading Failed") == None; }, stepTimeLimit)) << "the message stays";
    EXPECT_TRUE(running());
    closeAndExpectCleanEnd(main);
}

// Start-up of the editor as a user starts it, without the splash's 2 s wait
// (QF_NO_SPLASH_WAIT=1), each launch with fresh per-user folders. Needs a
// display: scripts/run-with-display build/release/bench/bench_startup
//
// StartUpToMainWindowShown: from launching the process to its main window
// shown and painted, i.e. an empty site. The median of 10 launches, of the
// processor time the program had used by then (cpu_ms, which a busy machine
// hardly changes) and the program's peak memory (RSS). With QF_BENCH_BESIDE=<program> (a desktop
// program to compare with, e.g. /usr/bin/gedit) each launch is followed by
// one of that program, started the same way with its own fresh HOME and timed
// to its window painted: the counters beside_ms and beside_cpu_ms, whose
// medians stand beside the editor's on the same busy or quiet machine. Under a window manager
// (openbox) the times are the user's.
//
// OpenLargeProjectToFirstPageShown: launching the program with a project of
// about 130 MB named on its command line (1,000 pages of 20 texts, 100
// embedded pictures of 900 KB), until the title names the file and the
// first page's box is on the screen. Each of its 7 launches follows a plain
// start measured as above; the counters give the plain start and the
// open's own share (open minus plain start), all medians. The project is
// built once, before the timing, and read from the system's file cache.
// With QF_BENCH_SCREENSHOT=<file.png> the opened window is saved there.
//
// StartUpWithoutAndWithDueUpdateCheck: plain starts side by side, one whose
// update check is not due and one whose check is (counter due_check_ms).

#include "BenchEditorSupport.h"
#include "BenchPeakMemory.h"
#include "BenchPictures.h"
#include "BenchSmoke.h"
#include "core/text/kemString.h"
#include "core/text/kemUtf.h"
#include "elements/basic/WebDocumentImageNode.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "support/ScopedRegistration.h"
#include "support/model/ColouredBox.h"
// After the program's headers: X11 defines None, a name they use.
#include "LaunchedEditor.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using benchlaunch::LaunchedEditor;

// One connection for every launch: with no client left, Xvfb resets itself
// and refuses the next connection for a moment.
const xprogram::XConnection& display()
{
    static const xprogram::XConnection x;
    return x;
}

// The shown normal window of process pid, or None. A window manager
// (openbox) puts each program's window into a frame of its own: the windows
// are looked for among the root's children and theirs.
Window findMainWindow(pid_t pid, const std::string& executable)
{
    const xprogram::XConnection& x = display();
    Display* handle = x.get();
    XSync(handle, False);
    const Atom normal = x.atom("_NET_WM_WINDOW_TYPE_NORMAL");
    const bool editor = executable.find("quillfold") != std::string::npos;
    std::vector<Window> candidates;
    const auto addChildren = [&](Window parent)
    {
        Window root = 0;
        Window above = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(handle, parent, &root, &above, &children, &count))
            return;
        candidates.insert(candidates.end(), children, children + count);
        if (children)
            XFree(children);
    };
    addChildren(DefaultRootWindow(handle));
    for (size_t i = 0, tops = candidates.size(); i < tops; ++i)
        addChildren(candidates[i]);
    for (const Window window : candidates)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(handle, window, &attributes) || attributes.map_state != IsViewable ||
            x.cardinal(window, "_NET_WM_PID") != static_cast<unsigned long>(pid))
            continue;
        const auto type = x.cardinal(window, "_NET_WM_WINDOW_TYPE");
        if (type && *type != normal)
            continue;
        // The editor's own hidden helper windows carry its pid too.
        if (editor && x.utf8Text(window, "_NET_WM_NAME").rfind("Quillfold - ", 0) != 0)
            continue;
        return window;
    }
    return None;
}

// Seconds from launching the program with arguments until shown holds for
// its main window, or a negative number when it did not start or shown did
// not come within 30 s (said on stderr). The program runs on afterwards
// for settled, and ends with it.
double secondsUntil(const fs::path& home, const std::vector<std::string>& arguments,
                    const std::function<bool(Window)>& shown, const std::function<void(pid_t, Window)>& settled,
                    const std::string& executable = QF_EDITOR_EXECUTABLE, const std::string& settings = {})
{
    static int launches = 0;
    ++launches;
    const auto begin = xprogram::Clock::now();
    LaunchedEditor editor(home, arguments, executable, settings);
    if (editor.failure() != 0)
    {
        std::fprintf(stderr, "launch %d: could not start the program (%s)\n", launches,
                     std::strerror(editor.failure()));
        return -1;
    }
    Window main = None;
    const bool came = xprogram::waitFor(
        [&]
        {
            main = findMainWindow(editor.pid(), executable);
            return main != None && shown(main);
        },
        std::chrono::seconds(30), std::chrono::milliseconds(5));
    const auto end = xprogram::Clock::now();
    if (!came)
    {
        std::fprintf(stderr, "launch %d: not shown within 30 s\n", launches);
        return -1;
    }
    settled(editor.pid(), main);
    return std::chrono::duration<double>(end - begin).count();
}

fs::path freshHome()
{
    return fs::temp_directory_path() / ("qf-bench-startup-" + std::to_string(::getpid()));
}

// The plain start's test: the main window painted.
bool mainWindowPainted(Window main)
{
    return benchlaunch::painted(display(), main);
}

// The same for a program that draws its own rounded frame, whose corners
// stay unpainted: points well inside the window.
bool windowPaintedInside(Window window)
{
    const xprogram::XConnection& x = display();
    const auto size = x.size(window);
    if (!size)
        return false;
    const auto [w, h] = *size;
    for (const auto& [px, py] : {std::pair{w / 4, h / 4}, std::pair{3 * w / 4, h / 4}, std::pair{w / 2, h / 2},
                                 std::pair{w / 4, 3 * h / 4}, std::pair{3 * w / 4, 3 * h / 4}})
    {
        const auto colour = x.pixel(window, px, py);
        if (!colour || *colour == 0)
            return false;
    }
    return true;
}

void StartUpToMainWindowShown(benchmark::State& state)
{
    if (!display().get())
    {
        std::fprintf(stderr, "no display\n");
        state.SkipWithError("no display: run under scripts/run-with-display");
        return;
    }
    const fs::path home = freshHome();
    const char* beside = std::getenv("QF_BENCH_BESIDE");
    double peakMiB = 0;
    for (auto _ : state)
    {
        const double seconds = secondsUntil(home, {}, mainWindowPainted,
                                            [&](pid_t pid, Window)
                                            {
                                                state.counters["cpu_ms"] = benchlaunch::processorSeconds(pid) * 1000;
                                                // The peak once it has painted all of its window
                                                // and settled, outside the time measured.
                                                std::this_thread::sleep_for(std::chrono::seconds(1));
                                                peakMiB = std::max(peakMiB, benchmemory::peakResidentKiB(pid) / 1024.0);
                                            });
        if (seconds < 0)
        {
            state.SkipWithError("the main window was not shown within 30 s");
            break;
        }
        state.SetIterationTime(seconds);
        if (beside && *beside)
        {
            const double besideSeconds = secondsUntil(
                home, {}, windowPaintedInside,
                [&](pid_t pid, Window) { state.counters["beside_cpu_ms"] = benchlaunch::processorSeconds(pid) * 1000; },
                std::string(beside));
            if (besideSeconds < 0)
            {
                state.SkipWithError("the program beside did not show its window within 30 s");
                break;
            }
            state.counters["beside_ms"] = besideSeconds * 1000;
        }
    }
    fs::remove_all(home);
    state.counters["peak_rss_MiB"] = peakMiB;
}
BENCHMARK(StartUpToMainWindowShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(benchsmoke::count(10))
    ->ReportAggregatesOnly(true);

// The settings of a start whose update check was last made at lastCheck
// ("day month year"); the service's address goes nowhere, and the request
// would go out 10 s after the start, when the program has long been ended.
std::string updateCheckSettings(const std::string& lastCheck)
{
    return "UpdateCheckLastDate=" + lastCheck + "\nUpdateCheckAddress=https://127.0.0.1:9/updatecheck\n";
}

std::string localToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_mday) + " " + std::to_string(local.tm_mon + 1) + " " +
           std::to_string(local.tm_year + 1900);
}

// StartUpWithoutAndWithDueUpdateCheck: the plain start's time with the
// update check made today (nothing due), each launch followed by one whose
// check is due (counter due_check_ms): the pane then starts its timer and
// stores the date, and must not hold the window up.
void StartUpWithoutAndWithDueUpdateCheck(benchmark::State& state)
{
    if (!display().get())
    {
        state.SkipWithError("no display: run under scripts/run-with-display");
        return;
    }
    const fs::path home = freshHome();
    const auto idle = [](pid_t, Window) {};
    // Which goes first alternates between repetitions: the second of two
    // launches finds more in the system's caches.
    static bool dueFirst = false;
    dueFirst = !dueFirst;
    const auto launch = [&](const std::string& lastCheck)
    { return secondsUntil(home, {}, mainWindowPainted, idle, QF_EDITOR_EXECUTABLE, updateCheckSettings(lastCheck)); };
    for (auto _ : state)
    {
        double due = dueFirst ? launch("1 1 2001") : 0;
        const double notDue = launch(localToday());
        if (!dueFirst)
            due = launch("1 1 2001");
        if (notDue < 0 || due < 0)
        {
            state.SkipWithError("the main window was not shown within 30 s");
            break;
        }
        state.SetIterationTime(notDue);
        state.counters["due_check_ms"] = due * 1000;
    }
    fs::remove_all(home);
}
BENCHMARK(StartUpWithoutAndWithDueUpdateCheck)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(benchsmoke::count(10))
    ->ReportAggregatesOnly(true);

// The large project: what a user who has worked on a site for a long time
// opens. Built once, by the program's own classes, with every picture held
// by the toolkit's renderer so that saving embeds it.
class LargeProject
{
public:
    static inline const int pageCount = benchsmoke::size(1000, 10);
    static constexpr int textsPerPage = 20;
    static inline const int pictureCount = benchsmoke::size(100, 2);
    // The first page's box, in a colour nothing else on the screen has.
    static constexpr kem::u32 boxColour = 0xffc83296;
    static constexpr int boxWidth = 360;
    static constexpr int boxHeight = 240;

    LargeProject()
    {
        char pattern[] = "/tmp/qf-bench-open-XXXXXX";
        Folder = ::mkdtemp(pattern);
        if (!benchsupport::startGui())
            return;
        kem::render::WebRendererWxWidgets renderer;
        ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
        makePictures();

        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        WebHierarchicalElement* first = project->addPage(nullptr, nullptr, false);
        first->setName(u"index.html");
        addColouredBox(first, 40, 30, boxWidth, boxHeight, boxColour);
        addText(first, u"Welcome to the site.");
        addPicture(first, 0, 420, 30);
        WebHierarchicalElement* folder = nullptr;
        for (int p = 1; p < pageCount; ++p)
        {
            if (p % 100 == 1)
                folder = project->addFolder(nullptr, nullptr);
            // Made and filled while detached: addPage's unique names and Id
            // checks against the whole project take minutes for 1,000 pages.
            auto page = kem::RefPtr<WebHierarchicalElement>::adopt(
                createElementByType(p % 2 == 0 ? ElementType::ResponsivePage : ElementType::Page, nullptr, nullptr));
            page->setName(kem::core::utf8ToWide(("page" + std::to_string(p) + ".html").c_str()));
            addPicture(page.get(), p % pictureCount, 20, 20);
            for (int t = 0; t < textsPerPage; ++t)
                addText(page.get(), u"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod "
                                    u"tempor incididunt ut labore et dolore magna aliqua.");
            folder->addChild(page.get(), nullptr);
        }
        Path = Folder + "/site.qfdd";
        if (!project->saveAs(kem::core::utf8ToWide(Path.c_str()), ProjectFile::ESF_EMBED_FILES))
            Path.clear();
        project.reset();
        UndoManager::destroyInstance();
    }
    ~LargeProject() { fs::remove_all(Folder); }

    // Empty when the project could not be made.
    std::string Path;
    std::string Folder;

private:
    std::string picturePath(int i) const { return Folder + "/pictures/picture" + std::to_string(i) + ".png"; }

    void makePictures() const
    {
        benchpictures::writeNoisePictures(Folder + "/pictures", pictureCount, [this](int i) { return picturePath(i); });
    }

    static void addText(WebHierarchicalElement* page, const char16_t* words)
    {
        auto* text = static_cast<WebDocumentTextNode*>(createElementByType(ElementType::TextNode, page, nullptr));
        text->drop();
        text->insertText(kem::core::stringw(words), 0, nullptr);
    }

    void addPicture(WebHierarchicalElement* page, int i, int x, int y) const
    {
        auto* picture = static_cast<WebDocumentImageNode*>(createElementByType(ElementType::Image, page, nullptr));
        picture->drop();
        picture->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
        picture->setPosition(x, y, nullptr);
        picture->setSize(200, 150, nullptr);
        picture->setImageNameWithUndo(kem::core::utf8ToWide(picturePath(i).c_str()), nullptr);
    }
};

void OpenLargeProjectToFirstPageShown(benchmark::State& state)
{
    if (!display().get())
    {
        std::fprintf(stderr, "no display\n");
        state.SkipWithError("no display: run under scripts/run-with-display");
        return;
    }
    static const LargeProject project;
    if (project.Path.empty())
    {
        state.SkipWithError("the project could not be made");
        return;
    }
    const fs::path home = freshHome();
    const std::string title = "Quillfold - " + project.Path;
    const unsigned long boxRgb = LargeProject::boxColour & 0xffffff;
    const long boxArea = long(LargeProject::boxWidth) * LargeProject::boxHeight;
    // The title is set once the project is in; then the page must really
    // have been painted: nearly all of its box on the screen.
    const auto firstPageShown = [&](Window main)
    {
        const xprogram::XConnection& x = display();
        return x.utf8Text(main, "_NET_WM_NAME") == title && x.pixelsOfColour(main, boxRgb) >= boxArea * 9 / 10;
    };
    const auto nothingMore = [](pid_t, Window) {};
    const char* screenshot = std::getenv("QF_BENCH_SCREENSHOT");
    for (auto _ : state)
    {
        const double plain = secondsUntil(home, {}, mainWindowPainted, nothingMore);
        const double open =
            secondsUntil(home, {project.Path}, firstPageShown,
                         [&](pid_t, Window main)
                         {
                             if (screenshot)
                                 display().capture(main).SaveFile(wxString::FromUTF8(screenshot), wxBITMAP_TYPE_PNG);
                         });
        if (plain < 0 || open < 0)
        {
            state.SkipWithError("the program did not show its window or the first page within 30 s");
            break;
        }
        state.SetIterationTime(open);
        state.counters["plain_start_ms"] = plain * 1000;
        state.counters["open_minus_start_ms"] = (open - plain) * 1000;
    }
    fs::remove_all(home);
    state.counters["MB"] = static_cast<double>(fs::file_size(project.Path)) / 1e6;
}
BENCHMARK(OpenLargeProjectToFirstPageShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(benchsmoke::count(7))
    ->ReportAggregatesOnly(true);
} // namespace

BENCHMARK_MAIN();

// Saving and opening a project of about 130 MB (1,000 pages of a picture
// and 19 texts, the pictures 100 PNG files of 900 KB embedded) with the
// program's own element classes and the renderer its main window makes,
// each against the raw file operation on the same bytes, timed by turns in
// the same iterations so a busy machine slows both alike:
//
// Save: the project written with its pictures embedded, against one write
// of the same bytes synced to the disk, as the save syncs (counter
// of_raw_write: the raw write's time over the save's, median; 1 would be as
// fast as the disk allows).
//
// Load: opening the file as the program does. The program reads every
// picture the file embeds when it opens it: a picture this machine has
// (the author's) is looked up and its header read; one it lacks (another
// machine) is copied out of the file into the per-user data folder. The
// pixels are decoded only when a page showing the picture is drawn (a
// project of many pages opens without decoding them), so opening does not
// decode them; loadProject/every_picture_decoded adds that decoding for scale, as a
// user who then views every page pays it. Counter of_raw_read: the raw
// read's time over the load's, median. Each load is the first of a copy of
// this benchmark started for it, its heap and toolkit set up as the
// program's are: what a user who starts the program and opens the project
// waits for, with no memory an earlier load faulted in.
//
// Needs a display (the toolkit's renderer): scripts/run-with-display.

#include "BenchEditorSupport.h"
#include "BenchMain.h"
#include "BenchMedian.h"
#include "BenchPictures.h"
#include "BenchSmoke.h"
#include "core/kemHeapPages.h"
#include "core/text/kemString.h"
#include "core/text/kemUtf.h"
#include "elements/basic/WebDocumentImageNode.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextSpan.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/WebImage.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/ScopedRegistration.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using kem::s32;
using kem::u32;
using benchmedian::median;
using kem::core::stringw;

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const int pageCount = benchsmoke::size(1000, 10);
constexpr int elementsPerPage = 20;
const int pictureCount = benchsmoke::size(100, 2);
const int iterations = benchsmoke::count(5);

stringw wide(const std::string& text)
{
    return kem::core::utf8ToWide(text.c_str());
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Page faults of the process so far: fresh memory costs one per page
// touched, which on some machines (virtual ones) is much of a load's time.
double pageFaultsSoFar()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

// The bytes the heap hands out now.
double heapBytesInUse()
{
    return static_cast<double>(::mallinfo2().uordblks);
}

// The renderer the main window makes, registered as the program registers
// it; a fresh one is a program that has loaded no picture yet.
class ProgramRenderer
{
public:
    kem::render::WebRendererWxWidgetsGraphicsContext Renderer;
    ScopedRegistration<kem::render::WebRenderer> Registered{kem::render::globalRendererSlot, &Renderer};
};

class Project
{
public:
    Project()
    {
        char pattern[] = "/tmp/qf-bench-XXXXXX";
        Folder = ::mkdtemp(pattern);
        // The pictures a load copies out go below the per-user data folder.
        ::setenv("XDG_DATA_HOME", (Folder + "/data").c_str(), 1);
        if (!benchsupport::startGui())
            return;
        if (!benchpictures::writeNoisePictures(Folder + "/pictures", pictureCount,
                                               [this](int i) { return picturePath(i); }))
            return;

        ProgramRenderer renderer;
        Document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        WebHierarchicalElement* folder = nullptr;
        for (int p = 0; p < pageCount; ++p)
        {
            if (p % 100 == 0)
                folder = Document->addFolder(nullptr, nullptr);
            // Made and filled while detached: the unique names of addPage
            // and the Id checks against the whole project are not what is
            // measured.
            auto page = kem::RefPtr<WebHierarchicalElement>::adopt(
                createElementByType(p % 2 == 0 ? ElementType::ResponsivePage : ElementType::Page, nullptr, nullptr));
            page->setName(wide("page" + std::to_string(p) + ".html"));
            auto* picture = static_cast<WebDocumentImageNode*>(createElementByType(ElementType::Image, page.get(), nullptr));
            picture->drop();
            picture->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
            picture->setPosition(20, 20, nullptr);
            picture->setSize(200, 150, nullptr);
            picture->setImageNameWithUndo(wide(picturePath(p % pictureCount)), nullptr);
            for (int e = 1; e < elementsPerPage; ++e)
            {
                auto* text = new WebDocumentTextNode(page.get());
                auto* run = new WebTextSpan(text);
                run->setTextNoUndo(
                    stringw(u"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod "
                            u"tempor incididunt ut labore et dolore magna aliqua. Ut enim ad minim "
                            u"veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea."));
                run->drop();
                text->drop();
            }
            folder->addChild(page.get(), nullptr);
        }
        Path = Folder + "/site.qfdd";
        if (!Document->saveAs(wide(Path), ProjectFile::ESF_EMBED_FILES))
        {
            Path.clear();
            return;
        }
        FileSize = static_cast<s32>(fs::file_size(Path));
        Bytes.resize(static_cast<std::size_t>(FileSize));
        std::ifstream(Path, std::ios::binary).read(Bytes.data(), FileSize);
    }
    ~Project()
    {
        Document.reset();
        UndoManager::destroyInstance();
        fs::remove_all(Folder);
    }

    std::string picturePath(int i) const { return Folder + "/pictures/picture" + std::to_string(i) + ".png"; }
    // Pictures that are gone are copied out of the project on loading, as
    // on a machine other than the author's.
    void hidePictures() { fs::rename(Folder + "/pictures", Folder + "/pictures-away"); }
    void showPictures() { fs::rename(Folder + "/pictures-away", Folder + "/pictures"); }
    // What earlier loads copied out, so that every load copies them again.
    void removeExtractedPictures() { fs::remove_all(Folder + "/data"); }

    // The project's bytes written at once and synced, as the save syncs.
    double secondsToWriteRaw() const
    {
        const std::string path = Folder + "/raw.bin";
        const Clock::time_point start = Clock::now();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return 0;
        std::fwrite(Bytes.data(), 1, Bytes.size(), file);
        std::fflush(file);
        ::fsync(::fileno(file));
        std::fclose(file);
        return secondsSince(start);
    }

    // The project file read into memory in 1 MiB pieces.
    double secondsToReadRaw() const
    {
        std::vector<char> buffer(1 << 20);
        const Clock::time_point start = Clock::now();
        std::FILE* file = std::fopen(Path.c_str(), "rb");
        if (!file)
            return 0;
        std::size_t total = 0;
        while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file))
            total += got;
        std::fclose(file);
        benchmark::DoNotOptimize(total);
        return secondsSince(start);
    }

    std::string Folder;
    // Empty when the project could not be made.
    std::string Path;
    s32 FileSize = 0;
    std::vector<char> Bytes;
    kem::RefPtr<WebDocument> Document;
};

Project& project()
{
    static Project instance;
    return instance;
}

bool projectMade(benchmark::State& state)
{
    if (project().Path.empty())
    {
        state.SkipWithError("the project could not be made (no display?)");
        return false;
    }
    return true;
}

void setSizeCounters(benchmark::State& state, const std::vector<double>& ownSeconds,
                     const std::vector<double>& rawSeconds, const char* ratioName)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * project().FileSize);
    state.counters["MB"] = project().FileSize / 1e6;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ownSeconds.size() && i < rawSeconds.size(); ++i)
        if (ownSeconds[i] > 0)
            ratios.push_back(rawSeconds[i] / ownSeconds[i]);
    state.counters[ratioName] = median(ratios);
    state.counters["median_ms"] = median(ownSeconds) * 1000;
    state.counters["raw_median_ms"] = median(rawSeconds) * 1000;
}

void BM_ProjectFile_Save(benchmark::State& state)
{
    if (!projectMade(state))
        return;
    Project& p = project();
    ProgramRenderer renderer;
    const stringw path = wide(p.Folder + "/saved.qfdd");
    std::vector<double> saves;
    std::vector<double> raws;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        if (!p.Document->saveAs(path, ProjectFile::ESF_EMBED_FILES))
        {
            state.SkipWithError("save failed");
            break;
        }
        saves.push_back(secondsSince(start));
        state.SetIterationTime(saves.back());
        raws.push_back(p.secondsToWriteRaw());
        if (static_cast<s32>(fs::file_size(p.Folder + "/saved.qfdd")) != p.FileSize)
            state.SkipWithError("the saved file differs in size from the project's");
    }
    setSizeCounters(state, saves, raws, "of_raw_write");
}
BENCHMARK(BM_ProjectFile_Save)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(iterations);

enum class EPictures
{
    OnThisMachine,
    CopiedOut,
    Decoded,
};

// The pictures the loaded project's image elements hold; decode: their
// pixels read, as drawing them reads them.
int picturesHeld(WebHierarchicalElement& element, bool decode)
{
    int held = 0;
    if (auto* picture = dynamic_cast<WebDocumentImageNode*>(&element); picture && picture->getImage())
    {
        ++held;
        if (decode)
        {
            u32 argb = 0;
            picture->getImage()->getPixel(0, 0, argb);
            benchmark::DoNotOptimize(argb);
        }
    }
    for (WebHierarchicalElement* child : element.getChildren())
        held += picturesHeld(*child, decode);
    return held;
}

// What one load in a process of its own found and took.
struct LoadOutcome
{
    bool Loaded = false;
    double Seconds = 0;
    double PageFaults = 0;
    double HeapBytes = 0;
    int PicturesHeld = 0;
    int Texts = 0;
};

// Names the project a started copy of this benchmark opens once and
// reports on, before it exits: "<pictures case> <path>".
constexpr const char* loadOnceVariable = "QF_BENCH_LOAD_ONCE";

// In that copy: the program's heap set up by main, the toolkit started, a
// renderer made as the main window makes it, then the one timed load.
LoadOutcome loadOnce(EPictures pictures, const std::string& path)
{
    LoadOutcome outcome;
    if (!benchsupport::startGui())
        return outcome;
    ProgramRenderer renderer;
    auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    const double faultsBefore = pageFaultsSoFar();
    const double heapBefore = heapBytesInUse();
    const Clock::time_point start = Clock::now();
    outcome.Loaded = document->loadFromFile(wide(path)) == ProjectFile::ELR_LOADED;
    // Decoding is timed in the case that asks for it; merely counting the
    // pictures found is the benchmark's own check.
    const bool decode = pictures == EPictures::Decoded;
    const int decoded = decode ? picturesHeld(*document, true) : 0;
    outcome.Seconds = secondsSince(start);
    outcome.PicturesHeld = decode ? decoded : picturesHeld(*document, false);
    outcome.PageFaults = pageFaultsSoFar() - faultsBefore;
    outcome.HeapBytes = heapBytesInUse() - heapBefore;
    outcome.Texts = static_cast<int>(document->countOfTypeRecursive(ElementType::TextNode, false));
    return outcome;
}

int loadOnceAndReport(const char* request)
{
    const std::string text = request;
    const std::size_t space = text.find(' ');
    if (space == std::string::npos)
        return 2;
    const auto pictures = static_cast<EPictures>(std::atoi(text.substr(0, space).c_str()));
    const LoadOutcome outcome = loadOnce(pictures, text.substr(space + 1));
    std::printf("%d %.9f %.0f %.0f %d %d\n", outcome.Loaded ? 1 : 0, outcome.Seconds, outcome.PageFaults,
                outcome.HeapBytes, outcome.PicturesHeld, outcome.Texts);
    std::fflush(stdout);
    // Taking the project apart again is not opening it.
    std::_Exit(0);
}

// This benchmark started again to open the project once; nothing when it
// could not be started or reported nothing.
std::optional<LoadOutcome> loadInStartedProcess(EPictures pictures, const std::string& path)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string request =
        std::string(loadOnceVariable) + "=" + std::to_string(static_cast<int>(pictures)) + " " + path;
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    environment.push_back(const_cast<char*>(request.c_str()));
    environment.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* arguments[] = {self, nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, self, &actions, nullptr, arguments, environment.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[256];
    for (ssize_t got; spawned == 0 && (got = ::read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    LoadOutcome outcome;
    int loaded = 0;
    if (std::sscanf(report.c_str(), "%d %lf %lf %lf %d %d", &loaded, &outcome.Seconds, &outcome.PageFaults,
                    &outcome.HeapBytes, &outcome.PicturesHeld, &outcome.Texts) != 6)
        return std::nullopt;
    outcome.Loaded = loaded == 1;
    return outcome;
}

// Each timed load is the first of a program just started for it: a process
// of its own, its heap and toolkit set up as the program's are, so that no
// memory an earlier load faulted in or left behind makes it look faster or
// slower than a user's. Taking the project apart again is not opening it
// and is left out.
void loadProject(benchmark::State& state, EPictures pictures)
{
    if (!projectMade(state))
        return;
    Project& p = project();
    if (pictures == EPictures::CopiedOut)
        p.hidePictures();
    std::vector<double> loads;
    std::vector<double> raws;
    std::vector<double> faults;
    std::vector<double> heapBytes;
    for (auto _ : state)
    {
        p.removeExtractedPictures();
        const std::optional<LoadOutcome> outcome = loadInStartedProcess(pictures, p.Path);
        if (!outcome)
        {
            state.SkipWithError("the process that opens the project failed");
            break;
        }
        loads.push_back(outcome->Seconds);
        faults.push_back(outcome->PageFaults);
        heapBytes.push_back(outcome->HeapBytes);
        state.SetIterationTime(loads.back());
        if (!outcome->Loaded)
            state.SkipWithError("load failed");
        // What was loaded, so that a load that built less is seen.
        else if (outcome->PicturesHeld != pageCount)
            state.SkipWithError("not every picture was found");
        state.counters["texts"] = outcome->Texts;
        raws.push_back(p.secondsToReadRaw());
    }
    if (pictures == EPictures::CopiedOut)
        p.showPictures();
    setSizeCounters(state, loads, raws, "of_raw_read");
    // Where the time goes: the page faults of a load and the heap it
    // leaves in use (medians).
    state.counters["page_faults"] = median(faults);
    state.counters["heap_MB"] = median(heapBytes) / 1e6;
}

// On the author's machine every picture is found where it was; on another
// one every picture is copied out of the project file; the author's load
// with every picture decoded shows what viewing every page adds, for scale.
BENCHMARK_CAPTURE(loadProject, pictures_on_this_machine, EPictures::OnThisMachine)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(iterations);
BENCHMARK_CAPTURE(loadProject, pictures_copied_out, EPictures::CopiedOut)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(iterations);
BENCHMARK_CAPTURE(loadProject, every_picture_decoded, EPictures::Decoded)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(iterations);

// Dropping a loaded project (as opening another one does): what the load
// cases leave out of their time.
void BM_ProjectFile_DropLoaded(benchmark::State& state)
{
    if (!projectMade(state))
        return;
    Project& p = project();
    ProgramRenderer renderer;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        if (document->loadFromFile(wide(p.Path)) != ProjectFile::ELR_LOADED)
            state.SkipWithError("load failed");
        state.ResumeTiming();
        document.reset();
    }
    UndoManager::destroyInstance();
    state.counters["MB"] = p.FileSize / 1e6;
}
BENCHMARK(BM_ProjectFile_DropLoaded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iterations);
} // namespace

int main(int argc, char** argv)
{
    // As the program's own entry does.
    kem::core::useHugePagesForHeap();
    if (const char* request = std::getenv(loadOnceVariable))
        return loadOnceAndReport(request);
    return benchmain::runBenchmarks(argc, argv);
}

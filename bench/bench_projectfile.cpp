// Saving and opening a project of about 110 MB (1,000 pages of a picture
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
// read's time over the load's, median. Each load starts on fresh memory,
// as the first one of a started program does, in a heap set up as the
// program's entry sets it up.
//
// Needs a display (the toolkit's renderer): scripts/run-with-display.

#include "BenchEditorSupport.h"
#include "BenchPictures.h"
#include "BenchSmoke.h"
#include "core/kemHeapPages.h"
#include "core/kemString.h"
#include "core/kemUtf.h"
#include "elements/WebDocumentImageNode.h"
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
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using kem::s32;
using kem::u32;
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

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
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

// Each timed run opens the project into a new document with a fresh
// renderer, as a program just started does. Taking the project apart
// again is not opening it and is left out.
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
        // The heap the last load left free given back, so that every load
        // builds on fresh memory as the first one of a started program does.
        ::malloc_trim(0);
        {
            auto renderer = std::make_unique<ProgramRenderer>();
            auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
            const double faultsBefore = pageFaultsSoFar();
            const double heapBefore = heapBytesInUse();
            const Clock::time_point start = Clock::now();
            const bool loaded = document->loadFromFile(wide(p.Path)) == ProjectFile::ELR_LOADED;
            // Decoding is timed in the case that asks for it; merely
            // counting the pictures found is the benchmark's own check.
            const bool decode = pictures == EPictures::Decoded;
            const int decoded = decode ? picturesHeld(*document, true) : 0;
            loads.push_back(secondsSince(start));
            const int held = decode ? decoded : picturesHeld(*document, false);
            faults.push_back(pageFaultsSoFar() - faultsBefore);
            heapBytes.push_back(heapBytesInUse() - heapBefore);
            state.SetIterationTime(loads.back());
            if (!loaded)
                state.SkipWithError("load failed");
            // What was loaded, so that a load that built less is seen.
            else if (held != pageCount)
                state.SkipWithError("not every picture was found");
            state.counters["texts"] = document->countOfTypeRecursive(ElementType::TextNode, false);
            document.reset();
            UndoManager::destroyInstance();
        }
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

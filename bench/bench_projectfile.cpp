#include "core/kemString.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextSpan.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"
#include "support/model/StoredAttributesElement.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using kem::s32;
using kem::u32;
using kem::core::stringw;

// Saving and loading a project of about 130 MB (1,000 pages with 20
// elements each, 100 embedded pictures of 900 KB) against reading and
// writing the same bytes raw. The pages and texts are the program's own page
// and text classes, which read and write all of their many attributes; the
// pictures are held by a stand-in, as there is no picture class yet. The
// headline is BM_ProjectFile_Load against BM_Raw_Read of the same file.
// Run from a Release build.
namespace
{
constexpr int pageCount = 1000;
constexpr int elementsPerPage = 20;
constexpr int imageCount = 100;
constexpr int imageSize = 900 * 1000;

stringw wide(const std::string& text)
{
    return stringw(text.c_str());
}

// The model's own classes for every element type but the picture.
std::vector<ElementTypeCode> standInTypes()
{
    return {ElementType::Image};
}

class Project
{
public:
    Project()
    {
        char pattern[] = "/tmp/qf-bench-XXXXXX";
        Folder = ::mkdtemp(pattern);
        ::setenv("XDG_DATA_HOME", (Folder + "/data").c_str(), 1);
        std::filesystem::create_directories(Folder + "/images");
        u32 x = 1;
        std::vector<char> bytes(imageSize);
        for (int i = 0; i < imageCount; ++i)
        {
            for (char& b : bytes)
            {
                x = x * 1664525u + 1013904223u;
                b = static_cast<char>(x >> 24);
            }
            std::ofstream(imagePath(i), std::ios::binary).write(bytes.data(), imageSize);
        }

        Document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        WebHierarchicalElement* folder = nullptr;
        for (int p = 0; p < pageCount; ++p)
        {
            if (p % 100 == 0)
                folder = Document->addFolder(nullptr, nullptr);
            // Made directly and filled while detached: the unique names of
            // addPage and the Id checks against the whole project are not
            // what is measured.
            auto page = kem::RefPtr<WebHierarchicalElement>::adopt(
                createElementByType(p % 2 == 0 ? ElementType::ResponsivePage : ElementType::Page, nullptr, nullptr));
            page->setName(wide("page" + std::to_string(p) + ".html"));
            auto* picture = new StoredAttributesElement(ElementType::Image, page.get(), nullptr);
            picture->stored().addRect("Rect", {0, 0, 200, 40});
            picture->stored().addStringW("ImageFile", wide(imagePath(p % imageCount)).c_str());
            picture->drop();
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
        Document->saveAs(wide(Path), ProjectFile::ESF_EMBED_FILES);
        FileSize = static_cast<s32>(std::filesystem::file_size(Path));
        // The same project without the pictures' bytes: what a load that
        // leaves the pictures in the file parses.
        const std::string elementsOnly = Folder + "/elements-only.qfdd";
        Document->saveAs(wide(elementsOnly), 0);
        ElementBytes = static_cast<s32>(std::filesystem::file_size(elementsOnly));
        std::filesystem::remove(elementsOnly);
    }
    ~Project() { std::filesystem::remove_all(Folder); }

    std::string imagePath(int i) const { return Folder + "/images/picture" + std::to_string(i) + ".png"; }
    // Pictures that are gone are extracted from the project on loading, as
    // on a machine other than the author's.
    void hidePictures() { std::filesystem::rename(Folder + "/images", Folder + "/images-away"); }
    void showPictures() { std::filesystem::rename(Folder + "/images-away", Folder + "/images"); }

    ScopedStoredElementTypes Types{standInTypes()};
    std::string Folder;
    std::string Path;
    s32 FileSize = 0;
    s32 ElementBytes = 0;
    kem::RefPtr<WebDocument> Document;
};

Project& project()
{
    static Project instance;
    return instance;
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * project().FileSize);
    state.counters["MB"] = project().FileSize / 1e6;
}

// A load that leaves the pictures in the file skips most of its bytes: its
// speed over the bytes of the elements is stated beside the file's.
void setElementBytes(benchmark::State& state)
{
    setBytes(state);
    state.counters["element_bytes_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * project().ElementBytes,
                           benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}

void BM_ProjectFile_Save(benchmark::State& state)
{
    Project& p = project();
    const stringw path = wide(p.Folder + "/saved.qfdd");
    for (auto _ : state)
        if (!p.Document->saveAs(path, ProjectFile::ESF_EMBED_FILES))
            state.SkipWithError("save failed");
    setBytes(state);
}
BENCHMARK(BM_ProjectFile_Save)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes written with one call and synced, as the save syncs.
void BM_Raw_Write(benchmark::State& state)
{
    Project& p = project();
    std::vector<char> bytes(static_cast<std::size_t>(p.FileSize));
    std::ifstream(p.Path, std::ios::binary).read(bytes.data(), p.FileSize);
    const std::string path = p.Folder + "/raw.bin";
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fflush(file);
        ::fsync(::fileno(file));
        std::fclose(file);
    }
    setBytes(state);
}
BENCHMARK(BM_Raw_Write)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each timed run loads the project into a new document. Taking the project
// apart again is not loading it: measured apart (BM_ProjectFile_DropLoaded).
void timeLoads(benchmark::State& state, const std::string& path)
{
    for (auto _ : state)
    {
        auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        if (document->loadFromFile(wide(path)) != ProjectFile::ELR_LOADED)
            state.SkipWithError("load failed");
        state.PauseTiming();
        // What was loaded, so that a load that built less is seen.
        state.counters["texts"] = document->countOfTypeRecursive(ElementType::TextNode, false);
        document.reset();
        state.ResumeTiming();
    }
}

void loadProject(benchmark::State& state, bool extract)
{
    Project& p = project();
    kem::test::RecordingRenderer renderer;
    ScopedRegistration registered(kem::render::globalRendererSlot, extract ? &renderer : nullptr);
    if (extract)
        p.hidePictures();
    timeLoads(state, p.Path);
    if (extract)
    {
        p.showPictures();
        setBytes(state);
    }
    else
        setElementBytes(state);
}

// The headline: the elements only (no renderer: the pictures stay in the
// file), made of the page and text classes.
void BM_ProjectFile_Load(benchmark::State& state)
{
    loadProject(state, false);
}
BENCHMARK(BM_ProjectFile_Load)->Unit(benchmark::kMillisecond)->UseRealTime();

// The elements and every picture copied out into the per-user data folder.
void BM_ProjectFile_LoadExtractingPictures(benchmark::State& state)
{
    loadProject(state, true);
}
BENCHMARK(BM_ProjectFile_LoadExtractingPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

// Dropping a loaded project (as opening another one does): what the load
// cases leave out of their time.
void BM_ProjectFile_DropLoaded(benchmark::State& state)
{
    Project& p = project();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        if (document->loadFromFile(wide(p.Path)) != ProjectFile::ELR_LOADED)
            state.SkipWithError("load failed");
        state.ResumeTiming();
        document.reset();
    }
    setBytes(state);
}
BENCHMARK(BM_ProjectFile_DropLoaded)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file read into memory in 1 MiB pieces.
void BM_Raw_Read(benchmark::State& state)
{
    Project& p = project();
    std::vector<char> buffer(1 << 20);
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(p.Path.c_str(), "rb");
        std::size_t total = 0;
        while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file))
            total += got;
        std::fclose(file);
        benchmark::DoNotOptimize(total);
    }
    setBytes(state);
}
BENCHMARK(BM_Raw_Read)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();

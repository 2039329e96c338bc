// The thumbnails of an image gallery of 100 photographs of 4000 x 3000 (JPEG)
// made by a publish: the pictures read from their files as opening the project
// reads them, then the site published, which makes one 640 x 360 JPEG
// thumbnail per picture (three columns, 16:9) besides copying the pictures.
// Beside it, in the same run, ImageMagick's `convert -thumbnail` (Debian's
// package) making the same 100 thumbnails of the same size, cut the same way,
// one picture after another and limited to one thread, as the publish makes
// them on one core. Both report pictures per second; the publish also its peak
// resident memory in MB of 10^6 bytes, goal under 1 GB (peak_MB: the process's
// peak from just before the publishes, which holds what the process held then;
// peak_with_setup_MB where the kernel cannot start the peak over). Run under a
// display (scripts/run-with-display); the ImageMagick case is skipped without
// /usr/bin/convert.

#include "BenchPeakMemory.h"
#include "BenchScratchFolder.h"
#include "BenchSmoke.h"
#include "core/attributes/IAttributes.h"
#include "elements/gallery/WebDocumentNodeImageGallery.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/ScopedRegistration.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using kem::core::stringw;

namespace
{
const int Pictures = benchsmoke::size(100, 2);
constexpr int PhotoWidth = 4000;
constexpr int PhotoHeight = 3000;
const char* const convertPath = "/usr/bin/convert";

bool startGui()
{
    static const bool started = []
    {
        static int argc = 1;
        static char name[] = "bench_gallery_thumbnails";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return false;
        wxInitAllImageHandlers();
        return true;
    }();
    return started;
}

using benchfiles::ScratchFolder;

// The photographs, written once for the process: smooth colour with fine
// noise, as a camera's picture is, at JPEG quality 90; one file per picture
// so that nothing is read twice.
const std::vector<std::string>& photographs()
{
    static ScratchFolder folder;
    static const std::vector<std::string> paths = []
    {
        std::vector<std::string> made;
        wxImage photo(PhotoWidth, PhotoHeight, false);
        unsigned char* rgb = photo.GetData();
        unsigned noise = 1;
        for (int y = 0; y < PhotoHeight; ++y)
            for (int x = 0; x < PhotoWidth; ++x, rgb += 3)
            {
                noise = noise * 1664525u + 1013904223u;
                const int grain = static_cast<int>(noise >> 28) - 8;
                rgb[0] = static_cast<unsigned char>(std::clamp(x * 255 / PhotoWidth + grain, 0, 255));
                rgb[1] = static_cast<unsigned char>(std::clamp(y * 255 / PhotoHeight + grain, 0, 255));
                rgb[2] = static_cast<unsigned char>(std::clamp(((x + y) / 16) % 256 + grain, 0, 255));
            }
        photo.SetOption(wxIMAGE_OPTION_QUALITY, 90);
        const std::string first = folder.path("photo0.jpg");
        if (!photo.SaveFile(wxString::FromUTF8(first), wxBITMAP_TYPE_JPEG))
            return made;
        made.push_back(first);
        for (int i = 1; i < Pictures; ++i)
        {
            made.push_back(folder.path("photo" + std::to_string(i) + ".jpg"));
            std::filesystem::copy_file(first, made.back());
        }
        return made;
    }();
    return paths;
}

using ProgramRenderer = kem::render::WebRendererWxWidgetsGraphicsContext;

// Opens a project of one page with the gallery (its pictures read from
// their files) and publishes it into folder; the number of thumbnails
// written.
int publishGallery(ProgramRenderer& renderer, const std::string& folder)
{
    renderer.releaseAllImages();
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    auto* page = static_cast<Diagram*>(createElementByType(ElementType::Page, site.get(), nullptr));
    page->drop();
    page->setName(u"index.html");
    auto* gallery =
        static_cast<WebDocumentNodeImageGallery*>(createElementByType(ElementType::ImageGallery, page, nullptr));
    gallery->drop();
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    attributes->addInt("ColumnCount", 3);
    attributes->addInt("Thumbnail", WebDocumentNodeImageGallery::ETA_16_9);
    attributes->addInt("OpenMode", WebDocumentNodeImageGallery::EOM_LAYER);
    const std::vector<std::string>& photos = photographs();
    for (size_t i = 0; i < photos.size(); ++i)
        attributes->addStringW(("ImageFile" + std::to_string(i + 1)).c_str(), stringw(photos[i].c_str()).c_str());
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    gallery->deserializeAttributes(attributes.get(), &file);

    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.get(), stringw(folder.c_str()).c_str(), page, false, false, nullptr));
    run->publish();
    int thumbnails = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/qfd_images"))
        thumbnails += entry.path().filename().string().rfind("qfd_", 0) == 0 && entry.path().extension() == ".jpg";
    UndoManager::destroyInstance();
    return thumbnails;
}

void BM_GalleryPublishThumbnails(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    registerModelElementTypes();
    registerPageElementTypes();
    if (static_cast<int>(photographs().size()) != Pictures)
    {
        state.SkipWithError("the photographs could not be written");
        return;
    }
    ProgramRenderer renderer;
    ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
    ScratchFolder out;
    // The photographs were written above: their making is not the publish's.
    const bool peakRestarted = benchmemory::restartOwnPeak();
    int runs = 0;
    for (auto _ : state)
    {
        const std::string folder = out.path("run" + std::to_string(runs++));
        std::filesystem::create_directories(folder);
        if (publishGallery(renderer, folder) != Pictures)
        {
            state.SkipWithError("not every thumbnail was written");
            return;
        }
    }
    state.counters["pictures/s"] = benchmark::Counter(Pictures, benchmark::Counter::kIsIterationInvariantRate);
    state.counters[peakRestarted ? "peak_MB" : "peak_with_setup_MB"] =
        static_cast<double>(benchmemory::peakResidentKiB(::getpid())) * 1024 / 1e6;
}

// One convert per picture, one after another, on one thread.
bool convertThumbnail(const std::string& in, const std::string& out)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::setenv("MAGICK_THREAD_LIMIT", "1", 1);
        ::execl(convertPath, convertPath, in.c_str(), "-thumbnail", "640x360^", "-gravity", "center", "-extent",
                "640x360", out.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ImageMagickThumbnails(benchmark::State& state)
{
    if (::access(convertPath, X_OK) != 0)
    {
        state.SkipWithError("/usr/bin/convert is missing (Debian's imagemagick)");
        return;
    }
    if (!startGui() || static_cast<int>(photographs().size()) != Pictures)
    {
        state.SkipWithError("the photographs could not be written");
        return;
    }
    ScratchFolder out;
    int runs = 0;
    for (auto _ : state)
    {
        const std::string run = "run" + std::to_string(runs++) + "-";
        for (int i = 0; i < Pictures; ++i)
            if (!convertThumbnail(photographs()[static_cast<size_t>(i)], out.path(run + std::to_string(i) + ".jpg")))
            {
                state.SkipWithError("convert failed");
                return;
            }
    }
    state.counters["pictures/s"] = benchmark::Counter(Pictures, benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

BENCHMARK(BM_GalleryPublishThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchsmoke::count(2));
BENCHMARK(BM_ImageMagickThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchsmoke::count(2));

BENCHMARK_MAIN();

// Publishing a generated project of 1,000 (and 5,000) pages in folders of 50,
// 30 text elements a page (every fifth links to the next page), with the
// renderer the main window makes (the graphics-context one) and real font
// metrics: a first publish into an empty folder (every text measured anew, by
// a renderer that has measured nothing yet) and, apart, a publish over the
// previous output with the same renderer (measurements kept on the texts,
// every page made again and compared: a file already holding its bytes is not
// written again, as in the program), also with a login page for the site
// (every link to a page then asks for it). Each reports pages per second and
// the median cost per page, and at 5,000 pages per_page_growth, how much more
// a page costs than at 1,000: what does not scale. Beside them, for scale,
// copying the published site with `cp -r`, and Hugo (Debian's package)
// building the same 1,000 pages, each of the size of ours (our published body
// as its content), on all cores and on one. Run under a display
// (scripts/run-with-display); the Hugo cases are skipped without
// /usr/bin/hugo. With QF_BENCH_KEEP_SITE set, the first publish of 1,000 pages
// is copied to that folder.

#include "BenchMedian.h"
#include "BenchScratchFolder.h"
#include "BenchSmoke.h"
#include "core/attributes/IAttributes.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/site/WebDocument.h"
#include "model/site/WebFolder.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "publish/WebSitePublishingRun.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/ScopedRegistration.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/settings.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using kem::s32;
using kem::core::stringw;

namespace
{
const int PagesPerFolder = benchsmoke::size(50, 5);
// The project of most runs, and the large one for the cost per page.
const int Pages = benchsmoke::size(1000, 10);
const int ManyPages = benchsmoke::size(5000, 20);
constexpr int ElementsPerPage = 30;
const char* const hugoPath = "/usr/bin/hugo";

bool startGui()
{
    static const bool started = []
    {
        static int argc = 1;
        static char name[] = "bench_publish";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return false;
        // A started program has shown its window, and with it loaded the
        // toolkit's theme; a first publish there does not pay for that.
        wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        return true;
    }();
    return started;
}

using benchfiles::ScratchFolder;

std::string sentence(int page, int element)
{
    return "Element " + std::to_string(element) + " of page " + std::to_string(page) +
           ": a short paragraph of ordinary words that wraps once or twice in its box.";
}

void placeText(WebDocumentTextNode& text, s32 index)
{
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    attributes->addInt("PositionType", 0);
    attributes->addPosition("Position", {20 + (index % 3) * 260, 20 + (index / 3) * 90});
    attributes->addPosition("Size", {240, 80});
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    text.deserializeAttributes(attributes.get(), &file);
}

void linkAll(WebDocumentTextNode& text, const WebHierarchicalElement& target)
{
    auto* link = new WebHyperlinkData;
    link->setHyperlinkType(WebHyperlinkData::EHT_PAGE);
    link->setLinkedPage(target.getId());
    text.setSelection(0, text.getTextLength());
    STextAttributeChange change;
    change.hyperlink = link;
    change.changeHyperlink = true;
    text.getTextAttributesChangeAccess()->changeTextAttributes(nullptr, false, change);
    text.setSelection(-1, -1);
    link->drop();
}

// A project of pages in folders of 50, each page 30 positioned text
// elements; every fifth element links to the next page. The first page is
// the one the editor shows, kept as the editor has it at hand.
struct SProject
{
    kem::RefPtr<WebDocument> site;
    Diagram* firstPage = nullptr;
    Diagram* lastPage = nullptr;
};

SProject makeProject(int pageCount)
{
    registerModelElementTypes();
    // Random Ids without a search of the tree for each new element; a clash
    // among the 150,000 elements could only touch a link between two of the
    // pages, and is as unlikely as one in millions.
    const WebHierarchicalElement::ScopedDeferredIdCheck quickIds;
    SProject made;
    made.site = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    std::vector<Diagram*> pages;
    for (int f = 0; f * PagesPerFolder < pageCount; ++f)
    {
        auto* folder = new WebFolder(made.site.get());
        folder->setName(stringw(("section" + std::to_string(f)).c_str()));
        folder->drop();
        for (int p = 0; p < PagesPerFolder && f * PagesPerFolder + p < pageCount; ++p)
        {
            auto* page = new Diagram(folder);
            page->setName(stringw(("page" + std::to_string(p) + ".html").c_str()));
            page->setTitle(page->getName());
            page->drop();
            pages.push_back(page);
        }
    }
    for (size_t p = 0; p < pages.size(); ++p)
        for (int e = 0; e < ElementsPerPage; ++e)
        {
            auto* text = new WebDocumentTextNode(pages[p]);
            text->drop();
            placeText(*text, e);
            text->insertText(stringw(sentence(static_cast<int>(p), e).c_str()), 0, nullptr);
            if (e % 5 == 0)
                linkAll(*text, *pages[(p + 1) % pages.size()]);
        }
    made.firstPage = pages.front();
    made.lastPage = pages.back();
    return made;
}

// Made once per size, kept for the process.
const SProject& project(int pageCount)
{
    static std::map<int, SProject> made;
    auto found = made.find(pageCount);
    if (found == made.end())
        found = made.emplace(pageCount, makeProject(pageCount)).first;
    return found->second;
}

// Publishes the project of pageCount pages into folder with the renderer
// registered; false unless every page was written.
bool publishInto(int pageCount, const std::string& folder)
{
    const SProject& made = project(pageCount);
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(made.site.get(), stringw(folder.c_str()).c_str(), made.firstPage, false, false, nullptr));
    run->setUseExternalCss(true);
    run->publish();
    return run->getReport().pagesWritten == pageCount;
}

using ProgramRenderer = kem::render::WebRendererWxWidgetsGraphicsContext;

void setPageCounters(benchmark::State& state, int pageCount)
{
    state.counters["pages"] = pageCount;
    state.counters["pages_per_second"] = benchmark::Counter(pageCount, benchmark::Counter::kIsIterationInvariantRate);
    // Shown in SI units: 2.5m is 2.5 ms.
    state.counters["seconds_per_page"] = benchmark::Counter(
        pageCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The median cost per page of each publish case at the smaller project, by
// case: the larger project's is told against it.
std::map<std::string, double> perPageAtPages;

// The publishes' median and median cost per page; at the larger project
// also how much more a page costs than at the smaller one (0.1 is 10 %).
void setMedianCounters(benchmark::State& state, const std::string& caseName, int pageCount,
                       std::vector<double> seconds)
{
    if (seconds.empty())
        return;
    const double median = benchmedian::median(std::move(seconds));
    const double perPage = median / pageCount;
    state.counters["median_ms"] = median * 1e3;
    state.counters["median_us_per_page"] = perPage * 1e6;
    if (pageCount == Pages)
        perPageAtPages[caseName] = perPage;
    else if (const auto smaller = perPageAtPages.find(caseName); smaller != perPageAtPages.end())
        state.counters["per_page_growth"] = perPage / smaller->second - 1;
}

// One iteration's work timed by hand, its time added to seconds. False (the
// benchmark skipped with error, its loop to be left) when work failed.
template <class Work>
bool timedIteration(benchmark::State& state, std::vector<double>& seconds, const char* error, Work work)
{
    const auto start = std::chrono::steady_clock::now();
    if (!work())
    {
        state.SkipWithError(error);
        return false;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    seconds.push_back(took);
    return true;
}

bool publishTimed(int pageCount, const std::string& folder, benchmark::State& state, std::vector<double>& seconds)
{
    return timedIteration(state, seconds, "not every page was written", [&] { return publishInto(pageCount, folder); });
}

// The first publish after the project was opened, into an empty folder:
// each run with a renderer that has measured none of the texts yet, as each
// text keeps what its renderer measured.
void publishFirstTime(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    const int pageCount = static_cast<int>(state.range(0));
    project(pageCount);
    std::vector<std::unique_ptr<ScratchFolder>> outputs;
    std::vector<double> seconds;
    for (auto _ : state)
    {
        outputs.push_back(std::make_unique<ScratchFolder>());
        ProgramRenderer renderer;
        ScopedRegistration registered(kem::render::globalRendererSlot, &renderer);
        if (!publishTimed(pageCount, outputs.back()->path("site"), state, seconds))
            break;
    }
    // Kept for comparing the bytes published by two builds (diff -r).
    if (const char* keep = std::getenv("QF_BENCH_KEEP_SITE");
        keep && !outputs.empty() && pageCount == Pages && !state.error_occurred())
    {
        std::error_code failed;
        std::filesystem::copy(outputs.front()->path("site"), keep, std::filesystem::copy_options::recursive, failed);
        if (failed)
            state.SkipWithError("the published site could not be kept");
    }
    setPageCounters(state, pageCount);
    setMedianCounters(state, "first", pageCount, seconds);
}

// Publishing again over the previous output, nothing changed: the same
// renderer, every text keeping what was measured the first time (untimed),
// every page made again and compared (a file already holding its bytes is
// not written again, as in the program). With protected set, the site's
// last page is its login page: every link to a page then asks for it (a
// guarded page is published as PHP).
void publishOverPrevious(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    const int pageCount = static_cast<int>(state.range(0));
    const bool withLoginPage = state.range(1) != 0;
    const SProject& made = project(pageCount);
    SPasswordProtectionData& protection = made.site->getPasswordProtectionData();
    protection.pageId = withLoginPage ? made.lastPage->getId() : -1;
    ProgramRenderer renderer;
    ScopedRegistration registered(kem::render::globalRendererSlot, &renderer);
    ScratchFolder output;
    if (!publishInto(pageCount, output.path("site")))
        state.SkipWithError("not every page was written");
    std::vector<double> seconds;
    for (auto _ : state)
        if (!publishTimed(pageCount, output.path("site"), state, seconds))
            break;
    protection.pageId = -1;
    setPageCounters(state, pageCount);
    setMedianCounters(state, withLoginPage ? "again_protected" : "again", pageCount, seconds);
}

// The published site, copied file by file with cp -r.
void copySiteWithCp(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    ScratchFolder published;
    {
        ProgramRenderer renderer;
        ScopedRegistration registered(kem::render::globalRendererSlot, &renderer);
        publishInto(Pages, published.path("site"));
    }
    std::vector<std::unique_ptr<ScratchFolder>> copies;
    for (auto _ : state)
    {
        state.PauseTiming();
        copies.push_back(std::make_unique<ScratchFolder>());
        const std::string command = "cp -r '" + published.path("site") + "' '" + copies.back()->path("site") + "'";
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
        {
            state.SkipWithError("cp failed");
            break;
        }
    }
    setPageCounters(state, Pages);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Our page's body as Hugo content: raw HTML, which Hugo passes through
// (unsafe rendering) as long as no blank line ends the HTML block.
std::string bodyOf(const std::string& page)
{
    const std::size_t open = page.find("<body");
    const std::size_t start = open == std::string::npos ? 0 : page.find('>', open) + 1;
    const std::size_t end = page.rfind("</body>");
    std::string body = page.substr(start, end == std::string::npos || end < start ? std::string::npos : end - start);
    std::string joined;
    joined.reserve(body.size());
    for (char c : body)
        if (c != '\n' || joined.empty() || joined.back() != '\n')
            joined += c;
    while (!joined.empty() && (joined.front() == '\n' || joined.front() == ' '))
        joined.erase(0, 1);
    return joined;
}

// The mean size of the files named by path(i) for i < count.
template <typename PathOf>
double meanFileBytes(int count, PathOf path)
{
    double total = 0;
    for (int i = 0; i < count; ++i)
    {
        std::error_code missing;
        const auto size = std::filesystem::file_size(path(i), missing);
        total += missing ? 0 : static_cast<double>(size);
    }
    return total / count;
}

std::string ourPagePath(const std::string& site, int page)
{
    return site + "/section" + std::to_string(page / PagesPerFolder) + "/page" + std::to_string(page % PagesPerFolder) +
           ".html";
}

// The same pages as a Hugo site: one content file per page holding our
// published page's body, in a layout that writes our head's title and
// stylesheet link; no taxonomies, feeds or sitemap.
void writeHugoSite(const std::string& root, const std::string& ourSite)
{
    std::filesystem::create_directories(root + "/layouts/_default");
    std::ofstream(root + "/config.toml") << "baseURL = \"http://127.0.0.1/\"\n"
                                            "title = \"bench\"\n"
                                            "disableKinds = [\"taxonomy\", \"term\", \"RSS\", \"sitemap\", "
                                            "\"robotsTXT\", \"404\"]\n"
                                            "[markup.goldmark.renderer]\nunsafe = true\n";
    std::ofstream(root + "/layouts/_default/baseof.html")
        << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>{{ .Title }}</title>"
           "<link rel=\"stylesheet\" href=\"/site.css\"></head>\n<body>{{ block \"main\" . }}{{ end }}</body></html>\n";
    std::ofstream(root + "/layouts/_default/single.html") << "{{ define \"main\" }}{{ .Content }}{{ end }}\n";
    std::ofstream(root + "/layouts/_default/list.html") << "{{ define \"main\" }}{{ range .Pages }}<a href=\"{{ "
                                                           ".RelPermalink }}\">{{ .Title }}</a>\n{{ end }}{{ end }}\n";
    for (int page = 0; page < Pages; ++page)
    {
        const std::string section = root + "/content/section" + std::to_string(page / PagesPerFolder);
        std::filesystem::create_directories(section);
        std::ofstream out(section + "/page" + std::to_string(page % PagesPerFolder) + ".md");
        out << "---\ntitle: \"page" << page % PagesPerFolder << ".html\"\n---\n"
            << bodyOf(readFile(ourPagePath(ourSite, page))) << "\n";
    }
}

void buildWithHugo(benchmark::State& state)
{
    if (::access(hugoPath, X_OK) != 0)
    {
        // The smoke run checks our cases, wherever Hugo is missing.
        if (!benchsmoke::active())
            state.SkipWithError("hugo is not installed (Debian package hugo)");
        return;
    }
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    const bool oneCore = state.range(0) != 0;
    ScratchFolder ours;
    {
        ProgramRenderer renderer;
        ScopedRegistration registered(kem::render::globalRendererSlot, &renderer);
        if (!publishInto(Pages, ours.path("site")))
            state.SkipWithError("not every page was written");
    }
    ScratchFolder site;
    writeHugoSite(site.path(), ours.path("site"));
    const std::string command = std::string(oneCore ? "GOMAXPROCS=1 " : "") + hugoPath + " --quiet --source '" +
                                site.path() + "' --destination '" + site.path("public") + "' > /dev/null 2>&1";
    // Timed by hand and told as a median, as our publishes are.
    std::vector<double> seconds;
    for (auto _ : state)
    {
        std::error_code ignored;
        std::filesystem::remove_all(site.path("public"), ignored);
        if (!timedIteration(state, seconds, "hugo failed", [&] { return std::system(command.c_str()) == 0; }))
            break;
    }
    if (state.error_occurred())
        return;
    setPageCounters(state, Pages);
    setMedianCounters(state, oneCore ? "hugo_one_core" : "hugo", Pages, seconds);
    // The pages compared are of one size: the mean bytes of ours and Hugo's.
    state.counters["our_page_bytes"] =
        meanFileBytes(Pages, [&](int page) { return ourPagePath(ours.path("site"), page); });
    state.counters["hugo_page_bytes"] = meanFileBytes(
        Pages,
        [&](int page)
        {
            return site.path("public") + "/section" + std::to_string(page / PagesPerFolder) + "/page" +
                   std::to_string(page % PagesPerFolder) + "/index.html";
        });
}
} // namespace

BENCHMARK(publishFirstTime)
    ->ArgName("pages")
    ->Arg(Pages)
    ->Arg(ManyPages)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::count(3))
    ->UseManualTime();
BENCHMARK(publishOverPrevious)
    ->ArgNames({"pages", "login_page"})
    ->Args({Pages, 0})
    ->Args({ManyPages, 0})
    ->Args({Pages, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::count(5))
    ->UseManualTime();
BENCHMARK(copySiteWithCp)->Unit(benchmark::kMillisecond)->Iterations(benchsmoke::count(5))->UseRealTime();
BENCHMARK(buildWithHugo)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("one_core")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::count(5))
    ->UseManualTime();

BENCHMARK_MAIN();

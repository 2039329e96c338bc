// Publishing a generated project of 1,000 pages in 20 folders, 30 text
// elements a page (every fifth links to the next page), into a temporary
// folder with real font metrics: the first time (every text measured anew)
// and again (measurements kept on the texts). Beside it, for scale, copying
// the published site with `cp -r` and Hugo (Debian's package) building 1,000
// comparable Markdown pages with the same text and links, on all cores and
// on one. Each reports pages per second. Run under a virtual display
// (xvfb-run -a); the Hugo cases are skipped without /usr/bin/hugo. With
// QF_BENCH_KEEP_SITE set, the first publish is copied to that folder.

#include "core/IAttributes.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/site/WebDocument.h"
#include "model/site/WebFolder.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "publish/WebSitePublishingRun.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "support/ScopedRegistration.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/settings.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using kem::s32;
using kem::core::stringw;

namespace
{
constexpr int Folders = 20;
constexpr int PagesPerFolder = 50;
constexpr int Pages = Folders * PagesPerFolder;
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

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            Path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!Path.empty())
            std::filesystem::remove_all(Path, ignored);
    }
    std::string path(const std::string& name = "") const { return name.empty() ? Path : Path + "/" + name; }

private:
    std::string Path;
};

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

// The first page of the project, the one the editor shows; kept when the
// project is made, as the editor has it at hand.
Diagram* firstPageMade = nullptr;

// The project: 20 folders of 50 pages, each page 30 positioned text
// elements; every fifth element links to the next page.
kem::RefPtr<WebDocument> makeProject()
{
    registerModelElementTypes();
    // Random Ids without a search of the tree for each new element; a clash
    // among the 65,000 elements could only touch a link between two of the
    // 1,000 pages, and is as unlikely as one in millions.
    const WebHierarchicalElement::ScopedDeferredIdCheck quickIds;
    auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    std::vector<Diagram*> pages;
    for (int f = 0; f < Folders; ++f)
    {
        auto* folder = new WebFolder(project.get());
        folder->setName(stringw(("section" + std::to_string(f)).c_str()));
        folder->drop();
        for (int p = 0; p < PagesPerFolder; ++p)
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
    firstPageMade = pages.front();
    return project;
}

WebDocument& project()
{
    static kem::RefPtr<WebDocument> made = makeProject();
    return *made;
}

Diagram* firstPage()
{
    project();
    return firstPageMade;
}

// Publishes the project into folder; the number of pages written.
int publishInto(const std::string& folder)
{
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(&project(), stringw(folder.c_str()).c_str(), firstPage(), false, false, nullptr));
    run->setUseExternalCss(true);
    run->publish();
    return run->getReport().pagesWritten;
}

// Publishes with one renderer, each into a new folder (the folders go after
// the runs). With a first publish outside the timed runs, every timed one
// uses what the texts kept.
void publishWithOneRenderer(benchmark::State& state, bool publishedBefore)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    kem::render::WebRendererWxWidgets renderer;
    ScopedRegistration registered(kem::render::globalRendererSlot, &renderer);
    project();
    std::vector<std::unique_ptr<ScratchFolder>> outputs;
    if (publishedBefore)
    {
        outputs.push_back(std::make_unique<ScratchFolder>());
        if (publishInto(outputs.back()->path("site")) != Pages)
            state.SkipWithError("not every page was written");
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        outputs.push_back(std::make_unique<ScratchFolder>());
        state.ResumeTiming();
        if (publishInto(outputs.back()->path("site")) != Pages)
            state.SkipWithError("not every page was written");
    }
    state.counters["pages_per_second"] = benchmark::Counter(Pages, benchmark::Counter::kIsIterationInvariantRate);
}

// Five publishes with one renderer: the first measures every text, the
// later ones use what the texts kept.
void publishSite(benchmark::State& state)
{
    publishWithOneRenderer(state, false);
}

// Publishing again after a first publish, nothing changed: every text keeps
// what was measured the first time.
void publishSiteAgain(benchmark::State& state)
{
    publishWithOneRenderer(state, true);
}

// The first publish after the project was opened: a renderer that has
// measured none of the texts yet, as each text keeps what its renderer
// measured.
void publishSiteFirstTime(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    project();
    std::vector<std::unique_ptr<ScratchFolder>> outputs;
    for (auto _ : state)
    {
        state.PauseTiming();
        outputs.push_back(std::make_unique<ScratchFolder>());
        {
            kem::render::WebRendererWxWidgets renderer;
            ScopedRegistration registered(kem::render::globalRendererSlot, &renderer);
            state.ResumeTiming();
            if (publishInto(outputs.back()->path("site")) != Pages)
                state.SkipWithError("not every page was written");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    // Kept for comparing the bytes published by two builds (diff -r).
    if (const char* keep = std::getenv("QF_BENCH_KEEP_SITE"); keep && !outputs.empty())
    {
        std::error_code failed;
        std::filesystem::copy(outputs.front()->path("site"), keep, std::filesystem::copy_options::recursive, failed);
        if (failed)
            state.SkipWithError("the published site could not be kept");
    }
    state.counters["pages_per_second"] = benchmark::Counter(Pages, benchmark::Counter::kIsIterationInvariantRate);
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
        kem::render::WebRendererWxWidgets renderer;
        ScopedRegistration registered(kem::render::globalRendererSlot, &renderer);
        publishInto(published.path("site"));
    }
    std::vector<std::unique_ptr<ScratchFolder>> copies;
    for (auto _ : state)
    {
        state.PauseTiming();
        copies.push_back(std::make_unique<ScratchFolder>());
        const std::string command = "cp -r '" + published.path("site") + "' '" + copies.back()->path("site") + "'";
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cp failed");
    }
    state.counters["pages_per_second"] = benchmark::Counter(Pages, benchmark::Counter::kIsIterationInvariantRate);
}

// The same pages as a Hugo site: one Markdown file per page with the 30
// paragraphs (every fifth a link to the next page), a layout that gives each
// paragraph a box, no taxonomies, feeds or sitemap.
void writeHugoSite(const std::string& root)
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
    std::ofstream(root + "/layouts/_default/single.html")
        << "{{ define \"main\" }}<div class=\"page\">{{ .Content }}</div>{{ end }}\n";
    std::ofstream(root + "/layouts/_default/list.html") << "{{ define \"main\" }}{{ range .Pages }}<a href=\"{{ "
                                                           ".RelPermalink }}\">{{ .Title }}</a>\n{{ end }}{{ end }}\n";
    for (int f = 0; f < Folders; ++f)
    {
        const std::string section = root + "/content/section" + std::to_string(f);
        std::filesystem::create_directories(section);
        for (int p = 0; p < PagesPerFolder; ++p)
        {
            const int page = f * PagesPerFolder + p;
            const int next = (page + 1) % Pages;
            const std::string nextPath =
                "/section" + std::to_string(next / PagesPerFolder) + "/page" + std::to_string(next % PagesPerFolder);
            std::ofstream out(section + "/page" + std::to_string(p) + ".md");
            out << "---\ntitle: \"page" << p << ".html\"\n---\n";
            for (int e = 0; e < ElementsPerPage; ++e)
            {
                const std::string text = sentence(page, e);
                if (e % 5 == 0)
                    out << "<div class=\"e" << e << "\"><a href=\"" << nextPath << "/\">" << text << "</a></div>\n\n";
                else
                    out << "<div class=\"e" << e << "\">" << text << "</div>\n\n";
            }
        }
    }
}

void buildWithHugo(benchmark::State& state)
{
    if (::access(hugoPath, X_OK) != 0)
    {
        state.SkipWithError("hugo is not installed (Debian package hugo)");
        return;
    }
    const bool oneCore = state.range(0) != 0;
    ScratchFolder site;
    writeHugoSite(site.path());
    const std::string command = std::string(oneCore ? "GOMAXPROCS=1 " : "") + hugoPath + " --quiet --source '" +
                                site.path() + "' --destination '" + site.path("public") + "' > /dev/null 2>&1";
    for (auto _ : state)
    {
        state.PauseTiming();
        std::error_code ignored;
        std::filesystem::remove_all(site.path("public"), ignored);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("hugo failed");
    }
    state.counters["pages_per_second"] = benchmark::Counter(Pages, benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

BENCHMARK(publishSiteFirstTime)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(publishSite)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(publishSiteAgain)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(copySiteWithCp)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(buildWithHugo)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("one_core")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

BENCHMARK_MAIN();

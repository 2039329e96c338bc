// Pages written on other threads while the run writes the rest: the run
// publishes the same files, log and report as it does on one thread.
#include "publish/PageDraftPublisher.h"
#include "publish/ParallelPageDrafts.h"
#include "publish/WebSitePublishingRun.h"

#include "PublishTestProject.h"
#include "model/tree/UndoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pagedraftstest
{
using kem::core::stringw;
using publishtest::SavingImage;
using publishtest::ScriptedOverwriteQuestion;
using publishtest::SProject;
using publishtest::utf8;
using EAnswer = OverwriteQuestion::EAnswer;

namespace
{
// Who wrote each page: a draft publisher (on another thread) or the run.
struct SPageWriters
{
    std::mutex lock;
    std::map<const Diagram*, std::vector<bool>> byDraft;

    // Whether the run wrote the page itself.
    bool writtenByTheRun(const Diagram* page)
    {
        const std::lock_guard<std::mutex> locked(lock);
        const std::vector<bool>& writers = byDraft[page];
        return std::find(writers.begin(), writers.end(), false) != writers.end();
    }
};

class WriterNotingPage : public Diagram
{
public:
    WriterNotingPage(WebHierarchicalElement* parent, SPageWriters& noted) : Diagram(parent), Noted(noted) {}
    stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override
    {
        {
            const std::lock_guard<std::mutex> locked(Noted.lock);
            Noted.byDraft[this].push_back(publisher && publisher->isDrafting());
        }
        return Diagram::writeHTML(file, publisher);
    }

private:
    SPageWriters& Noted;
};

// Every file below folder, by its path there, with its bytes.
std::map<std::string, std::string> filesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(folder))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = filetest::readText(entry.path());
    return files;
}

// Every draft has its files opened ahead while this lives.
struct ScopedFilesOpenedAhead
{
    ScopedFilesOpenedAhead() { ParallelPageDrafts::setFilesAlwaysOpenedAhead(true); }
    ~ScopedFilesOpenedAhead() { ParallelPageDrafts::setFilesAlwaysOpenedAhead(false); }
    ScopedFilesOpenedAhead(const ScopedFilesOpenedAhead&) = delete;
    ScopedFilesOpenedAhead& operator=(const ScopedFilesOpenedAhead&) = delete;
};

// The settings of a run that its writers follow.
struct SRunSettings
{
    const char* name;
    bool externalCss = true;
    bool encodeUnicode = true;
    kem::s32 htmlVersion = 2;
    bool indentAlways = false;
    bool preview = false;
};

// A site of 60 pages in two folders, text that links to the next page; on
// every fifth a picture, on every seventh a link to one of two files of
// one name, brochure.pdf, on every eleventh one to a file from outside. Pages 20 to 29 use a template holding a list of
// links, page 0 is a PHP page with non-ASCII text.
struct SMixedSite
{
    SMixedSite()
    {
        picture.fileName = p.source("photo.jpg", "photo");
        // Two files of one name: the second to be linked gets a number.
        std::filesystem::create_directories(p.folder.path("sources/old"));
        const stringw brochures[] = {p.source("brochure.pdf", "pdf"), p.source("old/brochure.pdf", "old pdf")};
        // From outside the project's folders: asked about before it is copied.
        std::filesystem::create_directories(p.folder.path("elsewhere"));
        filetest::writeText(p.folder.path("elsewhere/notes.txt"), "notes");
        const stringw notes = p.folder.wide("elsewhere/notes.txt");
        auto* look = new WebStylePage(p.root.get());
        look->setName(u"Look");
        look->drop();
        SProject::addText(look, u"Header of every page\n");
        WebFolder* folders[] = {p.addFolder(nullptr, u"News"), p.addFolder(nullptr, u"Shop")};
        for (int i = 0; i < 60; ++i)
        {
            auto* page = new WriterNotingPage(folders[i % 2], noted);
            const std::string name = i == 0 ? "start.php" : "page" + std::to_string(i) + ".html";
            page->setName(stringw(name.c_str()));
            page->setTitle(page->getName());
            page->drop();
            pages.push_back(page);
        }
        for (int i = 0; i < 60; ++i)
        {
            Diagram* page = pages[static_cast<size_t>(i)];
            SProject::addText(page, i == 0 ? u"Caf\u00e9 \U0001F600 " : u"Text of a page. ");
            SProject::addText(page, u"Next", SProject::linkToPage(pages[static_cast<size_t>((i + 1) % 60)]));
            if (i % 5 == 4)
                p.addPicture(page, &picture);
            if (i % 7 == 6)
                SProject::addText(page, u"Brochure", SProject::linkToFile(brochures[i / 7 % 2]));
            if (i % 11 == 8)
                SProject::addText(page, u"Notes", SProject::linkToFile(notes));
            if (i >= 20 && i < 30)
                SProject::useTemplate(page, look);
        }
        // The template's list of links: every page using it writes the
        // same runs, on several threads at once.
        SProject::addText(look, u"Home", SProject::linkToPage(pages[0]));
        SProject::addText(look, u"\n");
        SProject::addText(look, u"News", SProject::linkToPage(pages[1]));
        look->setSelection(0, look->getTextLength());
        look->toggleBulletList(true, UndoManager::get(true));
        look->setSelection(-1, -1);
    }

    kem::RefPtr<WebSitePublishingRun> makeRun(const std::string& folder, bool drafted,
                                              IAskUserForOverwriteFileCallback* question = nullptr,
                                              const SRunSettings& settings = {"default"})
    {
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(new WebSitePublishingRun(
            p.root.get(), p.folder.wide(folder).c_str(), pages[30], settings.preview, false, question));
        run->setPhpPagesEnabled(true);
        run->setUseExternalCss(settings.externalCss);
        run->setEncodeUnicodeCharacters(settings.encodeUnicode);
        run->setHTMLVersion(settings.htmlVersion);
        run->setIndentAlways(settings.indentAlways);
        run->setPagesDrafted(drafted);
        kem::core::array<stringw> trusted;
        trusted.push_back(p.folder.wide("sources"));
        run->setTrustedSourceFolders(trusted);
        return run;
    }

    SProject p;
    SavingImage picture{2, 2, 0xFF336699};
    SPageWriters noted;
    std::vector<Diagram*> pages;
};

// What a run leaves to compare: its files, log and report.
struct SOutcome
{
    std::string opened;
    std::vector<std::string> log;
    std::map<std::string, std::string> files;
    int pagesWritten = 0;
    int skipped = 0;
    std::vector<std::string> failures;

    bool operator==(const SOutcome&) const = default;
};

SOutcome outcomeOf(WebSitePublishingRun& run, const stringw& opened, const std::string& folder)
{
    SOutcome outcome;
    outcome.opened = std::filesystem::path(utf8(opened)).filename().string();
    outcome.log = SProject::log(run);
    outcome.files = filesBelow(folder);
    outcome.pagesWritten = run.getReport().pagesWritten;
    outcome.skipped = run.getReport().skipped;
    for (const SPublishFailure& failure : run.getReport().failures)
        outcome.failures.push_back(std::filesystem::relative(utf8(failure.fullPath), folder).string());
    return outcome;
}
} // namespace

namespace
{
// An element whose writer may draw, as a shape's does.
class DrawnElement : public ElementClass<DrawnElement, WebDocumentNode, ElementType::Shape>
{
public:
    using ElementClass::ElementClass;
};
} // namespace

TEST(PageDrafts, OnlyPagesOfTextAndPicturesAndTheirTemplatesAreDrafted)
{
    SMixedSite site;
    EXPECT_TRUE(PageDraftPublisher::canDraft(*site.pages[1]));
    EXPECT_TRUE(PageDraftPublisher::canDraft(*site.pages[4])); // a picture
    EXPECT_TRUE(PageDraftPublisher::canDraft(*site.pages[21]));
    (new DrawnElement(site.pages[1]))->drop();
    EXPECT_FALSE(PageDraftPublisher::canDraft(*site.pages[1]));
    // On the template, it keeps every page using it from the threads.
    (new DrawnElement(site.pages[21]->getMasterPage(true)))->drop();
    EXPECT_FALSE(PageDraftPublisher::canDraft(*site.pages[21]));
}

TEST(PageDrafts, TheSiteIsWrittenAsOnOneThread)
{
    const SRunSettings settings[] = {
        {"external CSS, Unicode as references, HTML5"},
        {"inline CSS, UTF-8, HTML 4, indented", false, false, 1, true},
        {"preview", true, false, 2, false, true},
    };
    SMixedSite site;
    int run = 0;
    for (const SRunSettings& setting : settings)
    {
        SCOPED_TRACE(setting.name);
        const std::string serialFolder = "serial" + std::to_string(run);
        const std::string draftedFolder = "drafted" + std::to_string(run++);
        publishtest::FakeOutsideFilesQuestion serialOutside(true);
        auto serial = site.makeRun(serialFolder, false, nullptr, setting);
        serial->setOutsideFilesCallback(&serialOutside);
        const SOutcome expected = outcomeOf(*serial, serial->publish(), site.p.folder.path(serialFolder));
        ASSERT_EQ(serialOutside.Listed, std::vector<std::string>{site.p.folder.path("elsewhere/notes.txt")});
        ASSERT_EQ(expected.pagesWritten, 60);
        ASSERT_TRUE(expected.failures.empty());
        ASSERT_NE(expected.files.at("news/page20.html").find("<li"), std::string::npos);

        site.noted.byDraft.clear();
        // Its files opened ahead on the drafting threads, made new there.
        const ScopedFilesOpenedAhead ahead;
        publishtest::FakeOutsideFilesQuestion draftedOutside(true);
        auto drafted = site.makeRun(draftedFolder, true, nullptr, setting);
        drafted->setOutsideFilesCallback(&draftedOutside);
        const SOutcome outcome = outcomeOf(*drafted, drafted->publish(), site.p.folder.path(draftedFolder));
        EXPECT_EQ(draftedOutside.Listed, serialOutside.Listed);
        EXPECT_EQ(outcome.opened, "page30.html");
        EXPECT_EQ(outcome.log, expected.log);
        EXPECT_EQ(outcome.files, expected.files);
        EXPECT_TRUE(outcome == expected);
        // The pages of the folder written second link the other
        // brochure.pdf, which the run names brochure1.pdf: their drafts,
        // which named it brochure.pdf, are written again by the run (those
        // using the template show only its content). Every other page,
        // pictures and the first brochure.pdf included, is drafted whole.
        for (size_t page = 0; page < site.pages.size(); ++page)
        {
            const bool usesTemplate = page >= 20 && page < 30;
            EXPECT_EQ(site.noted.writtenByTheRun(site.pages[page]), page % 7 == 6 && page % 2 == 1 && !usesTemplate)
                << page;
        }
        EXPECT_NE(outcome.files.at("shop/page13.html").find("qfd_images/brochure1.pdf"), std::string::npos);

        // Again over the same files, those opened ahead taken as they are.
        publishtest::FakeOutsideFilesQuestion againOutside(true);
        auto again = site.makeRun(draftedFolder, true, nullptr, setting);
        again->setOutsideFilesCallback(&againOutside);
        const SOutcome outcomeAgain = outcomeOf(*again, again->publish(), site.p.folder.path(draftedFolder));
        EXPECT_EQ(outcomeAgain.files, expected.files);
        EXPECT_TRUE(outcomeAgain == expected);
    }
}

// The overwrite questions come in page order, each answer taking effect on
// its own page, and a page whose file cannot be made is reported, as on one
// thread; after Cancel nothing more is written. Files made ahead on the
// drafting threads are not asked about, and those the run does not write are
// gone again.
TEST(PageDrafts, QuestionsAndFailuresComeInPageOrder)
{
    SMixedSite site;
    std::map<std::string, SOutcome> outcomes;
    std::map<std::string, std::vector<std::string>> asked;
    for (const std::string folder : {"serial", "drafted", "ahead"})
    {
        const bool drafted = folder != "serial";
        const std::optional<ScopedFilesOpenedAhead> ahead =
            folder == "ahead" ? std::make_optional<ScopedFilesOpenedAhead>() : std::nullopt;
        const std::string target = site.p.folder.path(folder);
        std::filesystem::create_directories(target + "/news");
        std::filesystem::create_directories(target + "/shop");
        // Old files to be asked about, and a folder where a page's file
        // belongs. The style sheet declined belongs to a page whose draft
        // names its brochure otherwise than the run: written again, the
        // page is not asked about twice.
        for (const char* name : {"news/page2.html", "shop/page11.html", "news/page12.html", "shop/page13_html.css",
                                 "news/page40.html", "shop/page41.html", "shop/page43.html"})
            filetest::writeText(target + "/" + name, "old");
        std::filesystem::create_directories(target + "/shop/page9.html");
        ScriptedOverwriteQuestion question{EAnswer::No,  EAnswer::Yes, EAnswer::No,
                                           EAnswer::Yes, EAnswer::No,  EAnswer::Cancel};
        auto run = site.makeRun(folder, drafted, &question);
        outcomes[folder] = outcomeOf(*run, run->publish(), target);
        for (std::string& path : question.Asked)
            asked[folder].push_back(std::filesystem::relative(path, target).string());
    }
    // A folder's pages come together: the even ones, then the odd ones.
    EXPECT_EQ(asked["serial"], (std::vector<std::string>{"news/page2.html", "news/page12.html", "news/page40.html",
                                                         "shop/page11.html", "shop/page13_html.css",
                                                         "shop/page41.html"}));
    EXPECT_EQ(asked["drafted"], asked["serial"]);
    EXPECT_EQ(asked["ahead"], asked["serial"]);
    EXPECT_EQ(outcomes["serial"].failures, std::vector<std::string>{"shop/page9.html"});
    EXPECT_EQ(outcomes["serial"].files.at("news/page2.html"), "old");
    EXPECT_EQ(outcomes["serial"].files.at("shop/page13_html.css"), "old");
    EXPECT_NE(outcomes["serial"].files.at("shop/page13.html").find("brochure1.pdf"), std::string::npos);
    EXPECT_EQ(outcomes["serial"].files.at("shop/page41.html"), "old");
    EXPECT_EQ(outcomes["serial"].files.at("shop/page43.html"), "old");
    for (const char* folder : {"drafted", "ahead"})
    {
        SCOPED_TRACE(folder);
        EXPECT_EQ(outcomes[folder].files, outcomes["serial"].files);
        EXPECT_TRUE(outcomes[folder] == outcomes["serial"]);
        EXPECT_EQ(outcomes[folder].log, outcomes["serial"].log);
    }
}
} // namespace pagedraftstest

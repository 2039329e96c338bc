// The publishing run over small projects in temporary folders, with pages
// that write like the page class does (the page class has its own tests).
#include "publish/WebSitePublishingRun.h"

#include "core/IWriteFile.h"
#include "model/UndoManager.h"
#include "model/WebDocument.h"
#include "model/WebFolder.h"
#include "publish/IPagesToPublish.h"
#include "support/FileTestSupport.h"
#include "support/PublishTestSupport.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using kem::core::stringw;
using publishtest::narrow;
using publishtest::ScriptedOverwriteQuestion;
using EAnswer = OverwriteQuestion::EAnswer;

namespace
{
// A page of any kind that writes its file as the page class does: through
// openOutputFile at its folder path and lower-cased name, a CSS file beside
// it in external-CSS mode, and the files it links registered with the run.
class FakePage : public WebHierarchicalElement
{
public:
    FakePage(ElementTypeCode type, WebHierarchicalElement* parent, const char16_t* fileName,
             std::vector<std::string>& calls)
        : WebHierarchicalElement(parent, nullptr), Type(type), Name(fileName), Calls(calls)
    {
    }

    ElementTypeCode getType() const override { return Type; }
    bool isOfType(ElementTypeCode code) const override
    {
        // Every page kind counts as a page.
        return code == Type || code == ElementType::Page || WebHierarchicalElement::isOfType(code);
    }
    const stringw& getName() const override { return Name; }
    void setName(const stringw& name) override { Name = name; }

    stringw outputPath() const
    {
        stringw path;
        if (const WebHierarchicalElement* folder = findAncestorOfType(ElementType::Folder))
            path = static_cast<const WebFolder*>(folder)->getFolderPath() + u"/";
        stringw name = Name;
        name.make_lower();
        return path + name;
    }

    stringw writeHTML(kem::io::IWriteFile*, WebSitePublisher* publisher) override
    {
        Calls.push_back("write " + narrow(Name));
        const stringw path = outputPath();
        kem::io::IWriteFile* file = publisher->openOutputFile(path);
        if (!file)
            return stringw();
        publisher->setPageOutputFile(file);
        file->drop();
        if (publisher->usesExternalCss())
        {
            kem::io::IWriteFile* css = publisher->openOutputFile(path.subString(0, path.findLast(u'.')) + u"_html.css");
            publisher->setCssOutputFile(css);
            if (css)
                css->drop();
        }
        publisher->write("<p>");
        publisher->write(Name, false);
        for (const stringw& source : Linked)
        {
            publisher->write(" <img src=\"");
            publisher->write(publisher->addFileToBePublished(source, nullptr, false), true);
            publisher->write("\">");
        }
        publisher->write("</p>");
        publisher->setCssOutputFile(nullptr);
        publisher->setPageOutputFile(nullptr);
        return publisher->getTargetFolder() + path;
    }

    FakePage* Template = nullptr;
    std::vector<stringw> Linked;

private:
    ElementTypeCode Type;
    stringw Name;
    std::vector<std::string>& Calls;
};

class FakePages : public IPagesToPublish
{
public:
    explicit FakePages(std::vector<std::string>& calls) : Calls(calls) {}

    WebHierarchicalElement* getTemplatePage(WebHierarchicalElement& page) override
    {
        return static_cast<FakePage&>(page).Template;
    }
    void refreshGeneratedContent(WebHierarchicalElement& page) override
    {
        Calls.push_back("refresh " + narrow(page.getName()));
    }
    void relayout(WebHierarchicalElement& page, kem::render::WebRenderer& renderer) override
    {
        EXPECT_TRUE(renderer.isActive()) << "layout outside measuring";
        Calls.push_back("layout " + narrow(page.getName()));
    }

private:
    std::vector<std::string>& Calls;
};

// A project in memory and a target folder "site/" with a "sources/" folder
// beside it, published with a recording renderer as the program's renderer.
class PublishingRunTest : public ::testing::Test
{
protected:
    PublishingRunTest() { kem::render::setGlobalRenderer(&Renderer); }
    ~PublishingRunTest() override
    {
        kem::render::setGlobalRenderer(nullptr);
        UndoManager::destroyInstance();
    }

    WebFolder* addFolder(WebHierarchicalElement* parent, const char16_t* name)
    {
        auto* folder = new WebFolder(parent);
        folder->setName(stringw(name));
        folder->drop();
        return folder;
    }
    FakePage* addPage(WebHierarchicalElement* parent, const char16_t* fileName,
                      ElementTypeCode type = ElementType::Page)
    {
        auto* page = new FakePage(type, parent, fileName, Calls);
        page->drop();
        return page;
    }
    stringw source(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(Folder.path("sources"));
        filetest::writeText(Folder.path("sources/" + name), bytes);
        return Folder.wide("sources/" + name);
    }
    std::string site(const std::string& name = "") const { return Folder.path("site/" + name); }

    kem::RefPtr<WebSitePublishingRun> makeRun(const WebHierarchicalElement* currentPage,
                                              IAskUserForOverwriteFileCallback* question = nullptr)
    {
        return kem::RefPtr<WebSitePublishingRun>::adopt(
            new WebSitePublishingRun(Project.get(), Folder.wide("site").c_str(),
                                     const_cast<WebHierarchicalElement*>(currentPage), false, false, question, Pages));
    }
    std::vector<std::string> log(const WebSitePublisher& run) const
    {
        std::vector<std::string> paths;
        for (kem::s32 i = 0; i < run.getPublishedFileCount(); ++i)
            paths.push_back(narrow(run.getPublishedFileRelativePath(i)));
        return paths;
    }

    filetest::TempFolder Folder;
    kem::test::RecordingRenderer Renderer;
    std::vector<std::string> Calls;
    FakePages Pages{Calls};
    kem::RefPtr<WebDocument> Project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
};
} // namespace

TEST_F(PublishingRunTest, FolderTreeThenEveryPageInItsFolder)
{
    WebFolder* news = addFolder(Project.get(), u"News");
    WebFolder* archive = addFolder(news, u"Old Archive");
    addFolder(Project.get(), u"Empty");
    FakePage* index = addPage(Project.get(), u"Index.html");
    addPage(news, u"today.html");
    addPage(archive, u"2020.php");

    auto run = makeRun(index);
    EXPECT_EQ(narrow(run->publish()), site("index.html"));

    EXPECT_TRUE(std::filesystem::is_directory(site("empty")));
    EXPECT_EQ(filetest::readText(site("index.html")), "<p>Index.html</p>");
    EXPECT_EQ(filetest::readText(site("news/today.html")), "<p>today.html</p>");
    EXPECT_EQ(filetest::readText(site("news/old_archive/2020.php")), "<p>2020.php</p>");
    // Depth first, each folder's content before what follows it.
    EXPECT_EQ(log(*run), (std::vector<std::string>{"news/old_archive/2020.php", "news/today.html", "index.html"}));
    EXPECT_EQ(run->getReport().pagesWritten, 3);
    EXPECT_TRUE(run->getReport().succeeded());
}

TEST_F(PublishingRunTest, AllPagesAreLaidOutBeforeAnyIsWrittenAndEachTemplateOnce)
{
    FakePage* look = addPage(Project.get(), u"Look", ElementType::StylePage);
    FakePage* a = addPage(Project.get(), u"a.html");
    FakePage* b = addPage(Project.get(), u"b.html", ElementType::ResponsivePage);
    addPage(Project.get(), u"Ideas", ElementType::MindMap);
    a->Template = look;
    b->Template = look;

    auto run = makeRun(a);
    run->publish();
    EXPECT_EQ(Calls, (std::vector<std::string>{
                         // First pass: the pages that become files.
                         "layout a.html",
                         "layout b.html",
                         // Second pass: the template once, each page again, then its file.
                         "refresh Look",
                         "layout Look",
                         "refresh a.html",
                         "layout a.html",
                         "write a.html",
                         "refresh b.html",
                         "layout b.html",
                         "write b.html",
                     }));
    EXPECT_EQ(log(*run), (std::vector<std::string>{"a.html", "b.html"}));
    EXPECT_FALSE(std::filesystem::exists(site("look")));
    EXPECT_FALSE(std::filesystem::exists(site("ideas")));
    EXPECT_FALSE(Renderer.isActive());
    EXPECT_EQ(run->getRenderer(), nullptr);
}

TEST_F(PublishingRunTest, PageLaidOutAsAnEarlierPagesTemplateIsNotLaidOutAgain)
{
    FakePage* news = addPage(Project.get(), u"news.html");
    FakePage* home = addPage(Project.get(), u"home.html");
    news->Template = home;
    auto run = makeRun(home);
    EXPECT_EQ(narrow(run->publish()), site("home.html"));
    const std::vector<std::string> secondPass(Calls.begin() + 2, Calls.end());
    EXPECT_EQ(secondPass, (std::vector<std::string>{"refresh home.html", "layout home.html", "refresh news.html",
                                                    "layout news.html", "write news.html", "write home.html"}));
}

TEST_F(PublishingRunTest, TemplateOrMindMapAsCurrentPageGivesNoPageToOpen)
{
    FakePage* look = addPage(Project.get(), u"Look", ElementType::StylePage);
    FakePage* ideas = addPage(Project.get(), u"Ideas", ElementType::MindMap);
    addPage(Project.get(), u"index.html")->Template = look;
    const WebHierarchicalElement* currentPages[] = {look, ideas, nullptr};
    for (const WebHierarchicalElement* current : currentPages)
    {
        auto run = makeRun(current);
        EXPECT_TRUE(run->publish().empty());
        EXPECT_EQ(log(*run), std::vector<std::string>{"index.html"});
    }
}

TEST_F(PublishingRunTest, WithoutRendererOrProjectNothingIsWritten)
{
    FakePage* index = addPage(Project.get(), u"index.html");
    kem::render::setGlobalRenderer(nullptr);
    auto run = makeRun(index);
    EXPECT_TRUE(run->publish().empty());
    EXPECT_FALSE(std::filesystem::exists(site("index.html")));
    EXPECT_TRUE(Calls.empty());

    kem::render::setGlobalRenderer(&Renderer);
    auto noProject = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(nullptr, Folder.wide("site").c_str(), index, false, false, nullptr, Pages));
    EXPECT_TRUE(noProject->publish().empty());
    EXPECT_TRUE(Calls.empty());
}

TEST_F(PublishingRunTest, FilesLinkedBySeveralPagesAreCopiedOnceAfterTheLastPage)
{
    const stringw logo = source("Logo.PNG", "logo bytes");
    const stringw other = source("logo.png ", "another logo");
    FakePage* index = addPage(Project.get(), u"index.html");
    FakePage* about = addPage(addFolder(Project.get(), u"About"), u"us.html");
    index->Linked = {logo};
    about->Linked = {logo, other};

    auto run = makeRun(index);
    run->publish();
    EXPECT_EQ(filetest::readText(site("index.html")), "<p>index.html <img src=\"qfd_images/logo.png\"></p>");
    EXPECT_EQ(filetest::readText(site("about/us.html")),
              "<p>us.html <img src=\"qfd_images/logo.png\"> <img src=\"qfd_images/logo1.png\"></p>");
    EXPECT_EQ(filetest::readText(site("qfd_images/logo.png")), "logo bytes");
    EXPECT_EQ(filetest::readText(site("qfd_images/logo1.png")), "another logo");
    EXPECT_EQ(log(*run),
              (std::vector<std::string>{"index.html", "about/us.html", "qfd_images/logo.png", "qfd_images/logo1.png"}));
    EXPECT_EQ(run->getReport().pagesWritten, 2);
    EXPECT_EQ(run->getReport().filesCopied, 2);
}

TEST_F(PublishingRunTest, ExternalCssFileBesideEachPage)
{
    FakePage* index = addPage(Project.get(), u"index.html");
    addPage(addFolder(Project.get(), u"Shop"), u"cart.html");
    auto run = makeRun(index);
    run->setUseExternalCss(true);
    run->publish();
    EXPECT_EQ(log(*run),
              (std::vector<std::string>{"index.html", "index_html.css", "shop/cart.html", "shop/cart_html.css"}));
}

TEST_F(PublishingRunTest, DeclinedAndCancelledPagesAreSkippedAndTheCurrentPageIsNotOpened)
{
    FakePage* index = addPage(Project.get(), u"index.html");
    addPage(Project.get(), u"a.html")->Linked = {source("x.jpg", "x")};
    addPage(Project.get(), u"b.html");
    addPage(Project.get(), u"c.html");
    std::filesystem::create_directories(site("qfd_images"));
    for (const char* name : {"index.html", "a.html", "b.html", "qfd_images/x.jpg"})
        filetest::writeText(site(name), "old");

    ScriptedOverwriteQuestion question{EAnswer::No, EAnswer::Yes, EAnswer::Cancel};
    auto run = makeRun(index, &question);
    EXPECT_TRUE(run->publish().empty());
    EXPECT_EQ(question.Asked, (std::vector<std::string>{site("index.html"), site("a.html"), site("b.html")}));
    EXPECT_EQ(filetest::readText(site("index.html")), "old");
    EXPECT_EQ(filetest::readText(site("a.html")), "<p>a.html <img src=\"qfd_images/x.jpg\"></p>");
    EXPECT_EQ(filetest::readText(site("b.html")), "old");
    EXPECT_FALSE(std::filesystem::exists(site("c.html")));
    EXPECT_EQ(filetest::readText(site("qfd_images/x.jpg")), "old");
    EXPECT_EQ(log(*run), std::vector<std::string>{"a.html"});

    const SPublishReport& report = run->getReport();
    EXPECT_EQ(report.pagesWritten, 1);
    EXPECT_EQ(report.skipped, 4); // index, b, c and the picture
    EXPECT_TRUE(report.cancelled);
    EXPECT_FALSE(report.succeeded());
}

TEST_F(PublishingRunTest, ReadOnlyTargetIsReportedWithAnHonestLog)
{
    FakePage* index = addPage(Project.get(), u"index.html");
    addPage(addFolder(Project.get(), u"News"), u"today.html");
    std::filesystem::create_directories(site());
    publishtest::ScopedReadOnlyFolder readOnly(site());
    if (!readOnly.isReadOnly())
        GTEST_SKIP() << "the file system cannot make a folder read-only here";

    auto run = makeRun(index);
    EXPECT_TRUE(run->publish().empty());
    EXPECT_EQ(run->getPublishedFileCount(), 0);
    const SPublishReport& report = run->getReport();
    EXPECT_EQ(report.pagesWritten, 0);
    EXPECT_EQ(report.filesCopied, 0);
    ASSERT_EQ(report.failed(), 2);
    EXPECT_EQ(narrow(report.failures[0].fullPath), site("index.html"));
    EXPECT_EQ(narrow(report.failures[1].fullPath), site("news/today.html"));
    EXPECT_FALSE(report.succeeded());
}

TEST_F(PublishingRunTest, PageCutShortIsAFailureAndNotOpened)
{
    FakePage* index = addPage(Project.get(), u"index.html");
    FakePage* longer = addPage(Project.get(), u"a-page-with-a-long-name.html");
    // Files may hold 20 bytes: the first page fits, the second does not.
    filetest::ScopedFileSizeLimit limit(20);
    for (FakePage* current : {index, longer})
    {
        auto run = makeRun(current);
        EXPECT_EQ(narrow(run->publish()), current == index ? site("index.html") : "");
        EXPECT_EQ(log(*run), std::vector<std::string>{"index.html"});
        EXPECT_EQ(run->getReport().pagesWritten, 1);
        ASSERT_EQ(run->getReport().failed(), 1);
        EXPECT_EQ(run->getReport().failures[0].reason, EPublishFailure::WriteFailed);
    }
}

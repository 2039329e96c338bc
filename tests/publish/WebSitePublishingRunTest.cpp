// The publishing run over small projects in temporary folders.
#include "publish/WebSitePublishingRun.h"

#include "PublishTestProject.h"
#include "core/attributes/IAttributes.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "render/ScopedRenderTarget.h"
#include "support/ScopedRegistration.h"
#include "support/TextContains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace websitepublishingruntest
{
using kem::core::stringw;
using publishtest::SavingImage;
using publishtest::ScriptedOverwriteQuestion;
using publishtest::SProject;
using publishtest::utf8;
using EAnswer = OverwriteQuestion::EAnswer;

// Published paths are the names in lower case with a space turned into an underscore, so "Old
// Archive" inside "News" becomes news/old_archive. The page "about" has no extension and gets
// none, since this is no preview. Siblings come out in the order they were added: "Old Archive"
// was added to "News" before Today.html, so its page leads the log.
TEST(PublishingRun, FolderTreeThenEveryPageAtItsPath)
{
    SProject p;
    WebFolder* news = p.addFolder(nullptr, u"News");
    WebFolder* archive = p.addFolder(news, u"Old Archive");
    p.addFolder(nullptr, u"Empty");
    Diagram* index = p.addPage(nullptr, u"Index.html");
    p.addPage(news, u"Today.html");
    p.addPage<WebResponsivePage>(archive, u"2020.php");
    p.addPage(nullptr, u"about");

    // The page given to makeRun is the current page. publish() answers with the full path of that
    // page's file, the one to open afterwards, while the log holds paths relative to the site
    // folder.
    auto run = p.makeRun(index);
    EXPECT_EQ(utf8(run->publish()), p.site("index.html"));

    // A folder without pages still gets its directory, so directories cannot be made merely as a
    // side effect of writing a page into them.
    EXPECT_TRUE(std::filesystem::is_directory(p.site("empty")));
    for (const char* page : {"index.html", "news/today.html", "news/old_archive/2020.php", "about"})
        EXPECT_TRUE(contains(filetest::readText(p.site(page)), "</html>")) << page;
    // Depth first: a folder's pages before what follows the folder.
    EXPECT_EQ(SProject::log(*run),
              (std::vector<std::string>{"news/old_archive/2020.php", "news/today.html", "index.html", "about"}));
    EXPECT_EQ(run->getReport().pagesWritten, 4);
    EXPECT_TRUE(run->getReport().succeeded());
}

// A style sheet takes the page's published name with the dot before the extension turned into an
// underscore, plus .css: Order.php gives order_php.css. Keeping the extension in the name means
// that list.htm and a list.php beside it would not need the same sheet. A page without an
// extension has no dot to turn, so about gives about.css.
TEST(PublishingRun, CssFileBesideEachPageNamedAfterIt)
{
    SProject p;
    Diagram* index = p.addPage(nullptr, u"index.html");
    WebFolder* shop = p.addFolder(nullptr, u"Shop");
    p.addPage(shop, u"Order.php");
    p.addPage(shop, u"list.htm");
    p.addPage(nullptr, u"about");
    auto run = p.makeRun(index);
    run->setUseExternalCss(true);
    run->publish();
    // The log pairs each page with its own sheet directly after it, and the pair stays together
    // inside a folder as well.
    EXPECT_EQ(SProject::log(*run),
              (std::vector<std::string>{"index.html", "index_html.css", "shop/order.php", "shop/order_php.css",
                                        "shop/list.htm", "shop/list_htm.css", "about", "about.css"}));
    EXPECT_TRUE(contains(filetest::readText(p.site("shop/order.php")), "order_php.css"));
}

// Names that would share a CSS file clash only within a folder: such pages
// keep one each by their Ids, and every page links its own.
TEST(PublishingRun, PagesWhoseCssFilesWouldClashKeepOneEach)
{
    // In the root, about.html and About_html both lead to about_html.css, so both take their Ids,
    // and neither keeps the plain name. In shop, the page named index_html.css occupies the very
    // file that index.html's sheet would use, so index.html gets index_html_1006.css. The sheet of
    // the page index_html.css keeps that dot and becomes index_html.css.css, which clashes with
    // nothing.
    SProject p;
    WebFolder* shop = p.addFolder(nullptr, u"Shop");
    Diagram* about = p.addPage(nullptr, u"about.html");
    // The Ids are fixed here because they become part of the expected file names.
    about->setId(1001);
    p.addPage(nullptr, u"About_html")->setId(1002);
    // This page shares its name with the one in shop but not its folder, so its sheet stays
    // index_html.css without an Id.
    p.addPage(nullptr, u"index.html")->setId(1003);
    p.addPage(shop, u"about.html")->setId(1004);
    p.addPage(shop, u"index_html.css")->setId(1005);
    p.addPage(shop, u"index.html")->setId(1006);
    auto run = p.makeRun(about);
    run->setUseExternalCss(true);
    run->publish();
    EXPECT_EQ(SProject::log(*run),
              (std::vector<std::string>{"shop/about.html", "shop/about_html.css", "shop/index_html.css",
                                        "shop/index_html.css.css", "shop/index.html", "shop/index_html_1006.css",
                                        "about.html", "about_html_1001.css", "about_html", "about_html_1002.css",
                                        "index.html", "index_html.css"}));
    // The link has to name the sheet with the Id, or the page would load the style of the other
    // one. From the root it is the bare file name; from shop it climbs to the site root and comes
    // down again, hence ../shop/.
    EXPECT_TRUE(contains(filetest::readText(p.site("about_html")), "href=\"about_html_1002.css\""));
    EXPECT_TRUE(contains(filetest::readText(p.site("shop/index.html")), "href=\"../shop/index_html_1006.css\""));
}

// A run used again sees the pages as they are then: a page renamed between
// the two runs now clashes with another.
TEST(PublishingRun, CssFilesOfARunUsedAgainFollowThePagesNewNames)
{
    // In the first publish the sheets are about_html.css and other_html.css, so no Id is needed.
    // After the rename both pages lead to about_html.css, and both must switch to a name with
    // their Id, including about.html, which was not touched itself. Sheet names kept from the
    // first publish would leave about.html with its old link.
    SProject p;
    Diagram* about = p.addPage(nullptr, u"about.html");
    about->setId(1001);
    Diagram* other = p.addPage(nullptr, u"other.html");
    other->setId(1002);
    auto run = p.makeRun(about);
    run->setUseExternalCss(true);
    run->publish();
    EXPECT_TRUE(contains(filetest::readText(p.site("about.html")), "href=\"about_html.css\""));

    other->setName(u"About_html");
    // The same run object publishes over its own earlier output. It has no overwrite question to
    // ask, and about.html is replaced, as its changed link shows.
    run->publish();
    EXPECT_TRUE(contains(filetest::readText(p.site("about.html")), "href=\"about_html_1001.css\""));
    EXPECT_TRUE(contains(filetest::readText(p.site("about_html")), "href=\"about_html_1002.css\""));
    EXPECT_TRUE(std::filesystem::exists(p.site("about_html_1001.css")));
}

TEST(PublishingRun, LinksOfARunUsedAgainReachPagesAddedSince)
{
    // The link from the page to itself makes the first publish resolve a page link while
    // added.html does not exist yet. If the run kept what it knew about the pages from then, the
    // second publish could not find the new page.
    SProject p;
    Diagram* index = p.addPage(nullptr, u"index.html");
    SProject::addText(index, u"home", SProject::linkToPage(index));
    auto run = p.makeRun(index);
    run->publish();
    EXPECT_TRUE(contains(filetest::readText(p.site("index.html")), "href=\"index.html\""));

    Diagram* added = p.addPage(nullptr, u"added.html");
    SProject::addText(index, u"see", SProject::linkToPage(added));
    run->publish();
    EXPECT_TRUE(contains(filetest::readText(p.site("index.html")), "href=\"added.html\""));
}

// The fourth constructor argument asks for a preview. A preview file has to end in .html, so about
// becomes about.html and shop.php becomes shop.php.html, while a name that has the ending is left
// alone. Style sheets still follow the page's own name and not the preview file's: shop_php.css,
// not shop_php_html.css.
TEST(PublishingRun, PreviewPagesEndInHtml)
{
    SProject p;
    Diagram* about = p.addPage(nullptr, u"about");
    p.addPage(nullptr, u"shop.php");
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(p.root.get(), p.folder.wide("site").c_str(), about, true, false, nullptr));
    run->setUseExternalCss(true);
    // The path handed back is that of the preview file, with the added ending, because that is the
    // file that exists on disk.
    EXPECT_EQ(utf8(run->publish()), p.site("about.html"));
    EXPECT_EQ(SProject::log(*run),
              (std::vector<std::string>{"about.html", "about.css", "shop.php.html", "shop_php.css"}));
}

TEST(PublishingRun, EveryPageIsLaidOutBeforeAnyIsWrittenAndEachTemplateOnce)
{
    // The project mixes two pages that become files with a template and a mind map that do not.
    // The order of calls matters because links and shared content may depend on another page's
    // layout, so writing a.html before b.html was laid out could use stale measures.
    SProject p;
    auto* look = p.addPage<WebStylePage>(nullptr, u"Look");
    auto* a = p.addPage(nullptr, u"a.html");
    auto* b = p.addPage<WebResponsivePage>(nullptr, u"b.html");
    p.addPage<WebMindMap>(nullptr, u"Ideas");
    // Both pages share one template, which is what lets the expected calls show that it is
    // refreshed and laid out once, ahead of the first page that uses it.
    SProject::useTemplate(a, look);
    SProject::useTemplate(b, look);
    // The first page's menu changes when it is refreshed, the second's not.
    a->RefreshChanges = true;

    auto run = p.makeRun(a);
    run->publish();
    // The refresh of a.html reports a change, so a second layout of it follows. The refresh of
    // b.html reports none, and no second layout is logged. Both writes come at the end, after the
    // last refresh, so a change made by a later page's refresh is already in place when the first
    // page is written.
    EXPECT_EQ(p.calls, (std::vector<std::string>{
                           // First pass: the pages that become files.
                           "layout a.html",
                           "layout b.html",
                           // Second pass: the template once, each page; then
                           // the files.
                           "refresh Look",
                           "layout Look",
                           "refresh a.html",
                           "layout a.html",
                           "refresh b.html",
                           "write a.html",
                           "write b.html",
                       }));
    EXPECT_EQ(SProject::log(*run), (std::vector<std::string>{"a.html", "b.html"}));
    EXPECT_FALSE(std::filesystem::exists(p.site("look")));
    EXPECT_FALSE(std::filesystem::exists(p.site("ideas")));
    // After publish() the renderer is no longer inside a begun frame and the run holds no pointer
    // to it, so the run leaves nothing open for whoever draws next.
    EXPECT_FALSE(p.renderer.isActive());
    EXPECT_EQ(run->getRenderer(), nullptr);
}

// Here an ordinary page serves as the template of another. news.html comes first in the tree, so
// home.html is refreshed and laid out on its behalf. When home.html's own turn comes that work is
// done already, and repeating it could change content that news.html was laid out against.
TEST(PublishingRun, PageRefreshedAsAnEarlierPagesTemplateIsNotRefreshedAgain)
{
    SProject p;
    auto* news = p.addPage(nullptr, u"news.html");
    auto* home = p.addPage(nullptr, u"home.html");
    SProject::useTemplate(news, home);
    home->RefreshChanges = true;
    news->RefreshChanges = true;
    auto run = p.makeRun(home);
    EXPECT_EQ(utf8(run->publish()), p.site("home.html"));
    // The first two entries are the first-pass layouts of the two pages and are left out. In the
    // rest, home.html is refreshed before news.html because it is the template, yet the files are
    // written in tree order with news.html first.
    const std::vector<std::string> secondPass(p.calls.begin() + 2, p.calls.end());
    EXPECT_EQ(secondPass, (std::vector<std::string>{"refresh home.html", "layout home.html", "refresh news.html",
                                                    "layout news.html", "write news.html", "write home.html"}));
}

// A null target folder means a run without files. The page still passes through layout and
// writing, and its template is laid out too, but no refresh is called even though index.html would
// report a change. With no file there is no path to open, so publish() answers with an empty
// string.
TEST(PublishingRun, WithoutFileOutputNothingIsRefreshed)
{
    SProject p;
    auto* look = p.addPage<WebStylePage>(nullptr, u"Look");
    auto* index = p.addPage(nullptr, u"index.html");
    SProject::useTemplate(index, look);
    index->RefreshChanges = true;
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(p.root.get(), nullptr, index, false, true, nullptr));
    EXPECT_TRUE(run->publish().empty());
    EXPECT_EQ(p.calls, (std::vector<std::string>{"layout index.html", "layout Look", "write index.html"}));
    // The site folder itself must not appear either, since this run has no business on disk.
    EXPECT_FALSE(std::filesystem::exists(p.site()));
}

// Neither a template nor a mind map becomes a file, so as current page they leave nothing to open,
// just as a null current page does. The rest of the site is published all the same, and the log is
// the same each time, although from the second round on index.html is already there.
TEST(PublishingRun, TemplateOrMindMapAsCurrentPageGivesNoPageToOpen)
{
    SProject p;
    auto* look = p.addPage<WebStylePage>(nullptr, u"Look");
    auto* ideas = p.addPage<WebMindMap>(nullptr, u"Ideas");
    SProject::useTemplate(p.addPage(nullptr, u"index.html"), look);
    // The casts give the list one element type; without them the three different pointer types
    // could not form one braced list.
    for (Diagram* current : {static_cast<Diagram*>(look), static_cast<Diagram*>(ideas), static_cast<Diagram*>(nullptr)})
    {
        auto run = p.makeRun(current);
        EXPECT_TRUE(run->publish().empty());
        EXPECT_EQ(SProject::log(*run), std::vector<std::string>{"index.html"});
    }
}

TEST(PublishingRun, WithoutRendererOrProjectNothingIsWritten)
{
    SProject p;
    Diagram* index = p.addPage(nullptr, u"index.html");
    {
        // The empty renderer slot is confined to this block, so the null project in the second
        // part is the single cause of that run's empty result.
        ScopedRegistration none(kem::render::globalRendererSlot, nullptr);
        auto run = p.makeRun(index);
        EXPECT_TRUE(run->publish().empty());
        EXPECT_FALSE(std::filesystem::exists(p.site("index.html")));
        // No recorded call means that the run stopped before the first layout and did not give up
        // halfway through the pages.
        EXPECT_TRUE(p.calls.empty());
    }

    auto noProject = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(nullptr, p.folder.wide("site").c_str(), index, false, false, nullptr));
    EXPECT_TRUE(noProject->publish().empty());
    EXPECT_TRUE(p.calls.empty());
}

// Copied files share the folder qfd_images, and their names follow the same rules as pages, so
// different sources can ask for one name. A number before the extension keeps them apart: the
// second logo.png becomes logo1.png. The source decides whether a file is the same, so logo, used
// on two pages, is copied once and both pages point at that copy.
TEST(PublishingRun, PicturesAndLinkedFilesAreCopiedOnceAfterTheLastPageWithRelativePaths)
{
    SProject p;
    SavingImage logo(2, 2, 0xFF336699);
    logo.fileName = p.source("Logo.PNG", "logo bytes");
    SavingImage otherLogo(2, 2, 0xFF000000);
    // The trailing space makes this a different source file even where the file system ignores
    // case, yet it is dropped from the published name. Both pictures therefore ask for logo.png.
    otherLogo.fileName = p.source("logo.png ", "another logo");
    const stringw brochure = p.source("Brochure 2024.PDF", "pdf");

    Diagram* index = p.addPage(nullptr, u"index.html");
    Diagram* us = p.addPage(p.addFolder(nullptr, u"About"), u"us.html");
    p.addPicture(index, &logo);
    p.addPicture(us, &logo);
    p.addPicture(us, &otherLogo);
    SProject::addText(us, u"Brochure", SProject::linkToFile(brochure));
    SProject::addText(us, u"Home", SProject::linkToPage(index));

    auto run = p.makeRun(index);
    run->publish();
    const std::string indexHtml = filetest::readText(p.site("index.html"));
    const std::string usHtml = filetest::readText(p.site("about/us.html"));
    // One copied file is reached by different links, depending on the depth of the page:
    // index.html names it from the root, about/us.html has to climb one folder first.
    EXPECT_TRUE(contains(indexHtml, "<img src=\"qfd_images/logo.png\"")) << indexHtml;
    EXPECT_TRUE(contains(usHtml, "<img src=\"../qfd_images/logo.png\"")) << usHtml;
    EXPECT_TRUE(contains(usHtml, "<img src=\"../qfd_images/logo1.png\"")) << usHtml;
    EXPECT_TRUE(contains(usHtml, "href=\"../qfd_images/brochure_2024.pdf\"")) << usHtml;
    EXPECT_TRUE(contains(usHtml, "href=\"../index.html\"")) << usHtml;
    // The contents are compared with the text put into the source files, which shows that pictures
    // with a file are copied byte for byte and not encoded again from their pixels.
    EXPECT_EQ(filetest::readText(p.site("qfd_images/logo.png")), "logo bytes");
    EXPECT_EQ(filetest::readText(p.site("qfd_images/logo1.png")), "another logo");
    EXPECT_EQ(filetest::readText(p.site("qfd_images/brochure_2024.pdf")), "pdf");
    // Copies follow the last page in the order of their first use. That order matters when a run
    // is cancelled or fails, because the log then shows how far it got.
    EXPECT_EQ(SProject::log(*run), (std::vector<std::string>{"index.html", "about/us.html", "qfd_images/logo.png",
                                                             "qfd_images/logo1.png", "qfd_images/brochure_2024.pdf"}));
    EXPECT_EQ(run->getReport().pagesWritten, 2);
    EXPECT_EQ(run->getReport().filesCopied, 3);
    EXPECT_TRUE(run->getReport().succeeded());
}

TEST(PublishingRun, LinkedFileFromOutsideTheProjectIsAskedAboutFirst)
{
    SProject p;
    std::filesystem::create_directories(p.folder.path("private"));
    filetest::writeText(p.folder.path("private/id_rsa"), "secret key");
    Diagram* index = p.addPage(nullptr, u"index.html");
    SProject::addText(index, u"Key", SProject::linkToFile(p.folder.wide("private/id_rsa")));

    // The refusal has to come first. Both rounds publish to the same folder, so a copy made by an
    // agreeing first round would still be there when the second checks that none exists.
    for (const bool confirm : {false, true})
    {
        publishtest::FakeOutsideFilesQuestion question(confirm);
        auto run = p.makeRun(index);
        run->setOutsideFilesCallback(&question);
        run->publish();
        EXPECT_EQ(question.Listed, std::vector<std::string>{p.folder.path("private/id_rsa")});
        EXPECT_EQ(std::filesystem::exists(p.site("qfd_images/id_rsa")), confirm);
        // A refused file is kept in a list of its own in the report, so that the user can be told
        // what the pages link to without the file having been published.
        EXPECT_EQ(run->getReport().unconfirmedOutsideFiles.size(), confirm ? 0u : 1u);
    }
}

// The scripted answers are used up in tree order: index.html gets No, a.html Yes, b.html Cancel.
// After that c.html is not asked about and not written, although no file stands in its way, and
// the picture is not copied either. No concerns a single file, while Cancel ends the run for all
// that follow.
TEST(PublishingRun, DeclinedAndCancelledPagesAreSkippedAndTheCurrentPageIsNotOpened)
{
    SProject p;
    SavingImage picture(2, 2, 0xFF000000);
    picture.fileName = p.source("x.jpg", "new picture");
    Diagram* index = p.addPage(nullptr, u"index.html");
    p.addPicture(p.addPage(nullptr, u"a.html"), &picture);
    p.addPage(nullptr, u"b.html");
    p.addPage(nullptr, u"c.html");
    std::filesystem::create_directories(p.site("qfd_images"));
    for (const char* name : {"index.html", "a.html", "b.html", "qfd_images/x.jpg"})
        filetest::writeText(p.site(name), "old");

    ScriptedOverwriteQuestion question{EAnswer::No, EAnswer::Yes, EAnswer::Cancel};
    auto run = p.makeRun(index, &question);
    // The current page was declined, so the old index.html on disk is not offered as the result of
    // this run.
    EXPECT_TRUE(run->publish().empty());
    EXPECT_EQ(question.Asked, (std::vector<std::string>{p.site("index.html"), p.site("a.html"), p.site("b.html")}));
    EXPECT_EQ(filetest::readText(p.site("index.html")), "old");
    // The written page already links to the picture, as its copy comes after the pages. The link
    // is in place even though the copy was then cancelled and the old picture stays.
    EXPECT_TRUE(contains(filetest::readText(p.site("a.html")), "qfd_images/x.jpg"));
    EXPECT_EQ(filetest::readText(p.site("b.html")), "old");
    EXPECT_FALSE(std::filesystem::exists(p.site("c.html")));
    EXPECT_EQ(filetest::readText(p.site("qfd_images/x.jpg")), "old");
    EXPECT_EQ(SProject::log(*run), std::vector<std::string>{"a.html"});

    const SPublishReport& report = run->getReport();
    EXPECT_EQ(report.pagesWritten, 1);
    // 1 declined page, 1 cancelled page, 1 page not reached and 1 copy not made give 4. Skipped
    // files are not failures, so it is the cancelled flag that explains why the run did not
    // succeed.
    EXPECT_EQ(report.skipped, 4); // index, b, c and the picture
    EXPECT_TRUE(report.cancelled);
    EXPECT_FALSE(report.succeeded());
}

// One answer is scripted although three files exist. YesToAll given for the first page must carry
// over to the second page and also to the copied picture, which is handled in the later step.
TEST(PublishingRun, YesToAllReplacesEveryLaterFileWithoutAsking)
{
    SProject p;
    SavingImage picture(2, 2, 0xFF000000);
    picture.fileName = p.source("x.jpg", "new picture");
    Diagram* index = p.addPage(nullptr, u"index.html");
    p.addPicture(index, &picture);
    p.addPage(nullptr, u"a.html");
    std::filesystem::create_directories(p.site("qfd_images"));
    for (const char* name : {"index.html", "a.html", "qfd_images/x.jpg"})
        filetest::writeText(p.site(name), "old");

    ScriptedOverwriteQuestion question{EAnswer::YesToAll};
    auto run = p.makeRun(index, &question);
    EXPECT_EQ(utf8(run->publish()), p.site("index.html"));
    EXPECT_EQ(question.Asked, std::vector<std::string>{p.site("index.html")});
    EXPECT_EQ(filetest::readText(p.site("qfd_images/x.jpg")), "new picture");
    EXPECT_EQ(SProject::log(*run), (std::vector<std::string>{"index.html", "a.html", "qfd_images/x.jpg"}));
    EXPECT_TRUE(run->getReport().succeeded());
}

// Ahead of each page's layout the run tells the renderer the texts that
// layout will measure, in the size it measures them: the page's own runs,
// linked or not, and those of a text element on it, a paragraph a line;
// none of a hidden one.
TEST(PublishingRun, TellsTheRendererTheTextsItLaysOut)
{
    SProject p;
    Diagram* index = p.addPage(nullptr, u"index.html");
    Diagram* news = p.addPage(p.addFolder(nullptr, u"News"), u"today.html");
    // The five texts expected below are "Welcome", " to the news" and "Today" from the pages' own
    // runs, then "In a box" and "of two paragraphs" from the text element, split at its line
    // break.
    SProject::addText(index, u"Welcome");
    SProject::addText(index, u" to the news", SProject::linkToPage(news));
    SProject::addText(news, u"Today");
    auto* box = new WebDocumentTextNode(news);
    // drop() gives up the reference held here. The page keeps the element alive, which is why box
    // can still be used on the next line.
    box->drop();
    box->insertText(kem::core::stringw(u"In a box\nof two paragraphs"), 0, nullptr);
    auto* hidden = new WebDocumentTextNode(news);
    hidden->drop();
    hidden->insertText(kem::core::stringw(u"Never shown"), 0, nullptr);
    hidden->setVisible(false);

    p.renderer.setRecordMeasuring(true);
    p.makeRun(index)->publish();
    // Multisets keep repeats, so a text announced twice but measured once would make the
    // comparison fail. Cutting off the call's name leaves the text and its size, and those have to
    // agree exactly, since an announcement in another size would be of no use to the later
    // measurement.
    std::multiset<std::string> told;
    std::multiset<std::string> measured;
    for (const std::string& call : p.renderer.calls())
    {
        if (call.starts_with("measureTextAhead "))
            told.insert(call.substr(std::string("measureTextAhead ").size()));
        else if (call.starts_with("getTextSize "))
            measured.insert(call.substr(std::string("getTextSize ").size()));
    }
    EXPECT_EQ(told.size(), 5u);
    EXPECT_EQ(told, measured);
    EXPECT_EQ(told.count("'of two paragraphs' size=12"), 1u);
    for (const std::string& text : told)
    {
        EXPECT_EQ(text.find("Never shown"), std::string::npos);
    }
}

// A page without its own width is written as the measuring context lays it
// out, however wide a view showed it before: half the page is 320 pixels,
// and the page itself 640.
TEST(PublishingRun, APageWithoutItsOwnWidthIsWrittenTheSameWhateverViewShowedItBefore)
{
    SProject p;
    Diagram* index = p.addPage(nullptr, u"index.html");
    auto* half = new WebDocumentTextNode(index);
    half->drop();
    half->setPositionAxes(20, 20, true, true, nullptr);
    // The width is first set as 50 and then declared a percentage. It keeps its number through
    // that: 50 comes out as 50% in the page, and as 500 pixels in a view 1000 wide.
    half->setSizeWithUndo(50, 60, nullptr);
    half->setSizeXInPercent(true, nullptr);

    const auto publish = [&]
    {
        // Clearing the folder makes each result the work of its own publish, not a file left from
        // the one before.
        std::filesystem::remove_all(p.site());
        EXPECT_EQ(utf8(p.makeRun(index)->publish()), p.site("index.html"));
        return filetest::readText(p.site("index.html"));
    };
    const std::string unshown = publish();
    // As wide as the window that shows it: no width of the view the run
    // laid it out in, and the share of it stays a share.
    EXPECT_FALSE(contains(unshown, "width:640px;")) << unshown;
    EXPECT_TRUE(contains(unshown, "width:50%;")) << unshown;
    {
        // This lays the page out as a window 1000 pixels wide would and leaves that layout behind
        // in the elements. The assertion below makes sure that it really took effect, as the final
        // comparison would prove nothing otherwise. The block ends the measuring context before
        // the run begins its own.
        const auto view = kem::render::ScopedRenderBegin::measuring(&p.renderer, 1000, 700);
        index->relayout(&p.renderer, true);
        ASSERT_EQ(half->getLayoutRect().getWidth(), 500);
    }
    EXPECT_EQ(publish(), unshown);
}

// A target that takes no new file refuses every page, also where the
// previous publish left files that the pages would come out the same as:
// the run cannot write there, whatever it would write.
TEST(PublishingRun, ReadOnlyTargetIsReportedWithAnHonestLog)
{
    for (const bool publishedBefore : {false, true})
    {
        SCOPED_TRACE(publishedBefore ? "over the previous publish" : "into an empty folder");
        SProject p;
        Diagram* index = p.addPage(nullptr, u"index.html");
        SProject::addText(index, u"Home");
        p.addPage(p.addFolder(nullptr, u"News"), u"today.html");
        std::filesystem::create_directories(p.site());
        // Declared outside the branch, so that the news folder stays read-only for the whole
        // round. Locals go in reverse order, so both folders are released before the project with
        // its temporary folder.
        std::optional<publishtest::ScopedReadOnlyFolder> news;
        if (publishedBefore)
        {
            p.makeRun(index)->publish();
            // Protecting the site folder alone would not do here: write permission counts for the
            // folder that directly holds a file, and news already exists after the first publish.
            // In the round with an empty site, the news folder cannot even be created, so its page
            // fails without this.
            news.emplace(p.site("news"));
        }
        const std::string indexBefore = publishedBefore ? filetest::readText(p.site("index.html")) : "";
        publishtest::ScopedReadOnlyFolder readOnly(p.site());
        // A process with enough rights, such as one run by root, may write despite the permission
        // bits, and then there is nothing to test.
        if (!readOnly.isReadOnly() || (news && !news->isReadOnly()))
            GTEST_SKIP() << "the file system cannot make a folder read-only here";

        auto run = p.makeRun(index);
        EXPECT_TRUE(run->publish().empty());
        EXPECT_EQ(run->getPublishedFileCount(), 0);
        const SPublishReport& report = run->getReport();
        EXPECT_EQ(report.pagesWritten, 0);
        ASSERT_EQ(report.failed(), 2);
        // Failures are listed in the order of the pages, one for each, and a failed page does not
        // keep the run from trying the next.
        EXPECT_EQ(utf8(report.failures[0].fullPath), p.site("index.html"));
        EXPECT_EQ(utf8(report.failures[1].fullPath), p.site("news/today.html"));
        for (const SPublishFailure& failure : report.failures)
            EXPECT_EQ(failure.reason, EPublishFailure::CannotCreate);
        EXPECT_FALSE(report.succeeded());
        if (publishedBefore)
        {
            EXPECT_EQ(filetest::readText(p.site("index.html")), indexBefore);
        }
    }
}

// Publishing again over the previous output: a page and style sheet whose
// bytes came out the same stay the files they were, one that changed is
// replaced, and the questions, the log and the report are those of any
// publish over files that are there.
TEST(PublishingRun, PublishingAgainLeavesFilesThatCameOutTheSameAndReplacesThoseThatChanged)
{
    SProject p;
    Diagram* index = p.addPage(nullptr, u"index.html");
    Diagram* about = p.addPage(nullptr, u"about.html");
    SProject::addText(index, u"Home");
    SProject::addText(about, u"About us");
    // Both publishes must pass the same checks. An unchanged file is thus still logged and counted
    // as written, so the caller cannot tell from the report which files were left alone.
    const auto publishOnce = [&](IAskUserForOverwriteFileCallback* question)
    {
        auto run = p.makeRun(index, question);
        run->setUseExternalCss(true);
        EXPECT_EQ(utf8(run->publish()), p.site("index.html"));
        EXPECT_EQ(SProject::log(*run),
                  (std::vector<std::string>{"index.html", "index_html.css", "about.html", "about_html.css"}));
        EXPECT_EQ(run->getReport().pagesWritten, 2);
        EXPECT_TRUE(run->getReport().succeeded());
    };
    // The inode number tells whether the file at a path is still the same one. A new file put in
    // its place has another number even if the bytes are equal, which comparing contents could not
    // show.
    const auto inode = [&](const char* name)
    {
        // The word struct is needed because stat is also the name of a function. The empty braces
        // zero the fields, so a failed call gives 0 and not a random number.
        struct stat info
        {
        };
        EXPECT_EQ(::stat(p.site(name).c_str(), &info), 0) << name;
        return info.st_ino;
    };
    publishOnce(nullptr);
    const std::string indexBefore = filetest::readText(p.site("index.html"));
    const std::string aboutBefore = filetest::readText(p.site("about.html"));
    const auto indexInode = inode("index.html");
    const auto aboutInode = inode("about.html");
    const auto aboutCssInode = inode("about_html.css");

    SProject::addText(about, u" and more");
    ScriptedOverwriteQuestion question{EAnswer::YesToAll};
    publishOnce(&question);
    // index.html comes out the same, yet the question is asked for it, because it depends on a
    // file being there and not on its contents. YesToAll then covers the other three files.
    EXPECT_EQ(question.Asked, std::vector<std::string>{p.site("index.html")});
    EXPECT_EQ(filetest::readText(p.site("index.html")), indexBefore);
    EXPECT_EQ(inode("index.html"), indexInode);
    // The style sheet of the changed page came out the same.
    EXPECT_EQ(inode("about_html.css"), aboutCssInode);
    const std::string aboutAfter = filetest::readText(p.site("about.html"));
    EXPECT_TRUE(contains(aboutAfter, "About us and more"));
    EXPECT_NE(aboutAfter, aboutBefore);
    EXPECT_NE(inode("about.html"), aboutInode);
    // Exactly the four published files remain, so replacing a page leaves no helper file behind in
    // the site.
    EXPECT_EQ(filetest::listFolder(p.site()),
              (std::vector<std::string>{"about.html", "about_html.css", "index.html", "index_html.css"}));
}

// A page whose file cannot be made is skipped whole: neither its style sheet
// nor its pictures are written; the pages after it are.
TEST(PublishingRun, APageThatCannotBeMadeIsSkippedWithItsStyleSheetAndPictures)
{
    SProject p;
    SavingImage picture(2, 2, 0xFF000000);
    picture.fileName = p.source("x.jpg", "picture");
    Diagram* index = p.addPage(nullptr, u"index.html");
    p.addPicture(index, &picture);
    p.addPage(nullptr, u"a.html");
    // A folder where the page's file would go.
    std::filesystem::create_directories(p.site("index.html"));

    auto run = p.makeRun(index);
    run->setUseExternalCss(true);
    EXPECT_TRUE(run->publish().empty());
    const SPublishReport& report = run->getReport();
    // The page counts as one failure. Its style sheet and picture are not listed as further ones,
    // and the picture folder is not even created, since no written page needs it.
    ASSERT_EQ(report.failed(), 1);
    EXPECT_EQ(utf8(report.failures[0].fullPath), p.site("index.html"));
    EXPECT_EQ(report.pagesWritten, 1);
    EXPECT_EQ(SProject::log(*run), (std::vector<std::string>{"a.html", "a_html.css"}));
    EXPECT_FALSE(std::filesystem::exists(p.site("index_html.css")));
    EXPECT_FALSE(std::filesystem::exists(p.site("qfd_images")));
}

// Two pages that come out at one path: the second finds the first's file and
// the overwrite question is asked, as for any file already there; replaced,
// the file holds the second page alone.
TEST(PublishingRun, APageAtThePathOfAnEarlierOneIsAskedAbout)
{
    for (const EAnswer answer : {EAnswer::No, EAnswer::Yes})
    {
        SCOPED_TRACE(answer == EAnswer::No ? "No" : "Yes");
        SProject p;
        Diagram* first = p.addPage(nullptr, u"index.html");
        // The first page is made much longer than the second. If the second were written over it
        // without cutting the file, the end of the first would remain, and the check for a single
        // closing tag would find two.
        SProject::addText(first, std::u16string(3000, u'f').c_str());
        SProject::addText(p.addPage(nullptr, u"Index.html"), u"SECOND");
        ScriptedOverwriteQuestion question{answer};
        auto run = p.makeRun(first, &question);
        run->publish();
        EXPECT_EQ(question.Asked, std::vector<std::string>{p.site("index.html")});
        // The path appears once in the log even when both pages were written to it, while
        // pagesWritten counts both. The two numbers may therefore differ.
        EXPECT_EQ(SProject::log(*run), std::vector<std::string>{"index.html"});
        EXPECT_EQ(run->getReport().pagesWritten, answer == EAnswer::No ? 1 : 2);
        EXPECT_EQ(run->getReport().skipped, answer == EAnswer::No ? 1 : 0);
        const std::string written = filetest::readText(p.site("index.html"));
        EXPECT_EQ(contains(written, "SECOND"), answer == EAnswer::Yes);
        EXPECT_EQ(contains(written, "fff"), answer == EAnswer::No);
        EXPECT_EQ(written.find("</html>"), written.rfind("</html>"));
    }
}

TEST(PublishingRun, PageCutShortIsAFailureAndNotOpened)
{
    SProject p;
    Diagram* small = p.addPage(nullptr, u"small.html");
    Diagram* large = p.addPage(nullptr, u"large.html");
    SProject::addText(large, std::u16string(3000, u'x').c_str());
    // Files may hold 2000 bytes: the small page fits, the large one not.
    filetest::ScopedFileSizeLimit limit(2000);
    for (Diagram* current : {small, large})
    {
        auto run = p.makeRun(current);
        // A page cut short is treated as not published: it is missing from the log and not handed
        // back for opening, even when it is the current page. The other page's success is
        // unaffected.
        EXPECT_EQ(utf8(run->publish()), current == small ? p.site("small.html") : "");
        EXPECT_EQ(SProject::log(*run), std::vector<std::string>{"small.html"});
        EXPECT_EQ(run->getReport().pagesWritten, 1);
        ASSERT_EQ(run->getReport().failed(), 1);
        // WriteFailed stands for a file that could be opened but not completed, unlike
        // CannotCreate, which is reported where no file could be made at all.
        EXPECT_EQ(run->getReport().failures[0].reason, EPublishFailure::WriteFailed);
    }
}

namespace
{
// An element whose picture is made while its page is written (a shadow, a
// rendered shape).
class GeneratedPicture : public ElementClass<GeneratedPicture, WebDocumentNode, ElementType::Image>
{
public:
    using ElementClass::ElementClass;
    // The picture is published in the middle of writing the page, and the reference to it that
    // comes back is written into the page at once. Without a publisher or a picture nothing is
    // written.
    stringw writeHTML(kem::io::IWriteFile*, WebSitePublisher* publisher) override
    {
        if (publisher && Picture)
            publisher->write(publisher->publishGeneratedImage(Picture, u"chart", u"png"), true);
        return {};
    }
    // Borrowed from the test, which keeps the image alive until the run is over; null means that
    // the element writes nothing.
    kem::render::WebImage* Picture = nullptr;
};
} // namespace

// A failing picture is weighed differently from a failing page. The page is complete and can be
// opened, so its path is handed back and it is counted, but the one failure still keeps the run as
// a whole from having succeeded.
TEST(PublishingRun, APictureThatFailsIsReportedWhileItsPageCountsAsWritten)
{
    SProject p;
    SavingImage chart(2, 2, 0xFF112233);
    chart.FailSaving = true;
    Diagram* index = p.addPage(nullptr, u"index.html");
    auto* element = new GeneratedPicture(index);
    element->Picture = &chart;
    element->drop();

    auto run = p.makeRun(index);
    EXPECT_EQ(utf8(run->publish()), p.site("index.html"));
    EXPECT_EQ(SProject::log(*run), std::vector<std::string>{"index.html"});
    EXPECT_EQ(run->getReport().pagesWritten, 1);
    EXPECT_EQ(run->getReport().failed(), 1);
    EXPECT_FALSE(run->getReport().succeeded());
}

// Someone changes a folder of the site while the run writes it: every file is
// opened at its path as that path is now, never through a link and never in
// a folder that was moved out of the way.
TEST(PublishingRun, AFolderChangedWhileItsPagesAreWrittenIsTakenAsItIsNow)
{
    // Each case names the change, how to make it, and the pages expected in the log and among the
    // failures. The change is a plain function pointer, so its lambdas cannot capture anything and
    // receive the project as an argument.
    struct SCase
    {
        const char* change;
        void (*apply)(const SProject&);
        std::vector<std::string> log;
        std::vector<std::string> failed;
    };
    // In the first case news is a link by the time b.html is opened, so b.html and c.html are
    // refused while index.html, outside that folder, goes through. In the second case news is a
    // real folder again, and both pages are written into it. There a.html was deleted, yet it
    // stays in the log, which tells what the run wrote and not what is still on disk.
    const SCase cases[] = {
        {"moved away, a link to the outside in its place",
         [](const SProject& p)
         {
             // The folder has to be moved first, because the link can be made only where the name
             // is free.
             std::filesystem::rename(p.site("news"), p.site("moved"));
             std::filesystem::create_directory_symlink(p.folder.path("outside"), p.site("news"));
         },
         {"news/a.html", "index.html"},
         {"news/b.html", "news/c.html"}},
        {"removed and made again",
         [](const SProject& p)
         {
             std::filesystem::remove_all(p.site("news"));
             std::filesystem::create_directory(p.site("news"));
         },
         {"news/a.html", "news/b.html", "news/c.html", "index.html"},
         {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.change);
        SProject p;
        std::filesystem::create_directories(p.folder.path("outside"));
        filetest::writeText(p.folder.path("outside/secret.txt"), "secret");
        WebFolder* news = p.addFolder(nullptr, u"News");
        p.addPage(news, u"a.html");
        // Before the page's file is opened, after the page before it.
        p.addPage(news, u"b.html")->WhileWritten = [&p, &c] { c.apply(p); };
        p.addPage(news, u"c.html");
        Diagram* index = p.addPage(nullptr, u"index.html");

        auto run = p.makeRun(index);
        run->publish();
        EXPECT_EQ(SProject::log(*run), c.log);
        // The report holds full paths and the cases hold paths within the site, so the expected
        // ones are completed before the comparison.
        std::vector<std::string> failed;
        for (const SPublishFailure& failure : run->getReport().failures)
            failed.push_back(utf8(failure.fullPath));
        std::vector<std::string> expectedFailed;
        for (const std::string& page : c.failed)
            expectedFailed.push_back(p.site(page));
        EXPECT_EQ(failed, expectedFailed);
        // The first page was written before the change; whether it is still
        // there depends on the change.
        for (const std::string& page : c.log)
        {
            if (page != "news/a.html")
            {
                EXPECT_TRUE(contains(filetest::readText(p.site(page)), "</html>")) << page;
            }
        }
        // The folder behind the link must hold just the file it had, with its old contents. A page
        // written through the link would show up here.
        EXPECT_EQ(filetest::listFolder(p.folder.path("outside")), std::vector<std::string>{"secret.txt"});
        EXPECT_EQ(filetest::readText(p.folder.path("outside/secret.txt")), "secret");
        // This folder exists in the first case alone. Finding only a.html in it shows that the
        // later pages did not follow the moved folder, as they would if the run kept writing
        // through a folder it had opened earlier.
        if (std::filesystem::exists(p.site("moved")))
        {
            EXPECT_EQ(filetest::listFolder(p.site("moved")), std::vector<std::string>{"a.html"});
        }
    }
}

namespace
{
// An element with generated content that moves when it is refreshed (as a
// menu whose entries change their texts, not their number): its children
// stay the same, so refreshing answers false.
class MovedWhenRefreshed : public ElementClass<MovedWhenRefreshed, WebDocumentNode, ElementType::Image>
{
public:
    using ElementClass::ElementClass;
    // The new position differs from the one the test sets at first, so the written page reveals
    // which of the two was laid out. Answering false makes the move invisible to a caller that
    // lays out again only on a reported change.
    bool refreshAutoGeneratedContent() override
    {
        setPosition(120, 40, nullptr);
        return false;
    }
    // Tells that the element has generated content, independently of what refreshing answers.
    bool hasAutoGeneratedContent() const override { return true; }
    stringw writeHTML(kem::io::IWriteFile*, WebSitePublisher* publisher) override
    {
        if (!publisher)
            return {};
        publisher->write("<div class=\"moved\" style=\"");
        publisher->write(writeCSSPositionAndSize(true));
        publisher->write("\"></div>\n");
        return {};
    }
};
} // namespace

// Each page is laid out again after its generated content was refreshed, so
// the page is written as the refreshed content lays out.
TEST(PublishingRun, APageIsWrittenAsItsRefreshedContentLaysOut)
{
    // The element starts at 10, 10, which the first layout pass uses. The refresh then moves it to
    // 120, 40. Without another layout after that refresh, the page would be written with the old
    // left and top.
    SProject p;
    Diagram* index = p.addPage(nullptr, u"index.html");
    auto* element = new MovedWhenRefreshed(index);
    element->setPosition(10, 10, nullptr);
    element->setSize(50, 20, nullptr);
    element->drop();

    p.makeRun(index)->publish();
    const std::string html = filetest::readText(p.site("index.html"));
    EXPECT_TRUE(contains(html, "left:120px; top:40px;")) << html;
}

// Cancel ends the run: nothing is copied after it, and the user is not asked
// about files that will not be copied anyway.
TEST(PublishingRun, AfterCancelNoFileFromOutsideIsAskedAbout)
{
    // a.html is new and is written without a question, which gives the run a link to a file
    // outside the project. Only then does b.html, already on disk, bring up the question that is
    // answered with Cancel.
    SProject p;
    std::filesystem::create_directories(p.folder.path("private"));
    filetest::writeText(p.folder.path("private/notes.txt"), "private");
    Diagram* a = p.addPage(nullptr, u"a.html");
    SProject::addText(a, u"Notes", SProject::linkToFile(p.folder.wide("private/notes.txt")));
    p.addPage(nullptr, u"b.html");
    std::filesystem::create_directories(p.site());
    filetest::writeText(p.site("b.html"), "old");

    ScriptedOverwriteQuestion question{EAnswer::Cancel};
    // This answer would allow the copy, so the missing file at the end is owed to Cancel and not
    // to a refusal.
    publishtest::FakeOutsideFilesQuestion outside(true);
    auto run = p.makeRun(a, &question);
    run->setOutsideFilesCallback(&outside);
    run->publish();
    EXPECT_EQ(question.Asked, std::vector<std::string>{p.site("b.html")});
    EXPECT_TRUE(run->getReport().cancelled);
    EXPECT_EQ(outside.Questions, 0);
    EXPECT_FALSE(std::filesystem::exists(p.site("qfd_images/notes.txt")));
}

TEST(PublishingRun, PagesThatWouldShareAPreviewFileGetOneEachAfterLoadingAndAdding)
{
    // "News" previews as news.html, where "news.html" is published: a project
    // that holds both (saved so, or renamed without the check) is settled as
    // it loads, and a new page keeps clear of both forms.
    SProject p;
    // addPage takes all three names as they are, clash included. It is the way through saving and
    // loading that settles them.
    SProject::addText(p.addPage(nullptr, u"News"), u"first page");
    SProject::addText(p.addPage(nullptr, u"news.html"), u"second page");
    SProject::addText(p.addPage(nullptr, u"UntitledPage"), u"third page");
    const std::string path = p.folder.path("site.qfdd");
    ASSERT_TRUE(p.root->saveAs(stringw(path.c_str()), 0));
    auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    ASSERT_EQ(loaded->loadFromFile(stringw(path.c_str())), ProjectFile::ELR_LOADED);
    // The new page avoids more than equal names: UntitledPage previews as untitledpage.html, which
    // is where UntitledPage.html would be published, so the new page gets the number 2.
    WebHierarchicalElement* added = loaded->addPage(nullptr, nullptr, false);
    ASSERT_NE(added, nullptr);
    SProject::addText(static_cast<Diagram*>(added), u"fourth page");

    std::vector<std::string> names;
    for (const WebHierarchicalElement* child : loaded->getChildren())
        names.push_back(utf8(child->getName()));
    EXPECT_EQ(names, (std::vector<std::string>{"News", "news1.html", "UntitledPage", "UntitledPage2.html"}));

    // Published as a preview and as a site, the pages must come to four different files each time.
    // Only the two names without an ending differ between the two: news and untitledpage gain
    // .html in the preview.
    for (const bool preview : {true, false})
    {
        const std::string folder = preview ? "preview" : "site";
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(new WebSitePublishingRun(
            loaded.get(), p.folder.wide(folder).c_str(), static_cast<Diagram*>(added), preview, false, nullptr));
        run->publish();
        EXPECT_EQ(run->getReport().pagesWritten, 4) << folder;
        const std::vector<std::string> files =
            preview ? std::vector<std::string>{"news.html", "news1.html", "untitledpage.html", "untitledpage2.html"}
                    : std::vector<std::string>{"news", "news1.html", "untitledpage", "untitledpage2.html"};
        EXPECT_EQ(SProject::log(*run), files) << folder;
        const char* texts[] = {"first page", "second page", "third page", "fourth page"};
        // Texts and files stand in the same order, so each file is checked for the text of its own
        // page, and two pages swapped or merged into one file would be noticed.
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_TRUE(contains(filetest::readText(p.folder.path(folder + "/" + files[i])), texts[i]))
                << folder << "/" << files[i];
    }
}

TEST(PublishingRun, ARenameThatWouldShareAPreviewFileIsRefused)
{
    // Renamed in the page tree or in the property window, "Foo" may not take
    // "news.html" beside "News", which previews there; either way the
    // preview keeps a file for each page.
    SProject p;
    SProject::addText(p.addPage(nullptr, u"News"), u"first page");
    Diagram* foo = p.addPage(nullptr, u"Foo");
    SProject::addText(foo, u"second page");
    EXPECT_FALSE(foo->renameWithUndo(u"news.html", nullptr, true));
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    // All attributes are taken from the page as it is and only the name is changed, so reading
    // them back tries a rename and nothing else.
    foo->serializeAttributes(attributes.get(), nullptr);
    attributes->setStringW("FileName", u"NEWS.html");
    // The option marks the attributes as coming from the property window. There a clashing name is
    // refused and the old one kept, whereas loading a project gives the clashing page a numbered
    // name.
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    foo->deserializeAttributes(attributes.get(), &grid);
    EXPECT_EQ(utf8(foo->getName()), "Foo");

    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(p.root.get(), p.folder.wide("preview").c_str(), foo, true, false, nullptr));
    run->publish();
    EXPECT_EQ(SProject::log(*run), (std::vector<std::string>{"news.html", "foo.html"}));
    EXPECT_TRUE(contains(filetest::readText(p.folder.path("preview/news.html")), "first page"));
    EXPECT_TRUE(contains(filetest::readText(p.folder.path("preview/foo.html")), "second page"));
}

TEST(PublishingRun, TemplatesAndMindMapsLeaveThePagesTheirNamesOnLoading)
{
    // They write no file, so a page named as they are keeps its name; two
    // templates of one name are still told apart.
    SProject p;
    // "Home" and home.html would meet in a preview if both were pages. As the first writes no
    // file, the page keeps its name, and so does about.html beside the mind map. The second
    // template differs from the first only in case, which counts as the same name, and becomes
    // HOME1.
    p.addPage<WebStylePage>(nullptr, u"Home");
    p.addPage<WebMindMap>(nullptr, u"About");
    SProject::addText(p.addPage(nullptr, u"home.html"), u"home page");
    SProject::addText(p.addPage(nullptr, u"about.html"), u"about page");
    p.addPage<WebStylePage>(nullptr, u"HOME");
    const std::string path = p.folder.path("site.qfdd");
    ASSERT_TRUE(p.root->saveAs(stringw(path.c_str()), 0));
    auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    ASSERT_EQ(loaded->loadFromFile(stringw(path.c_str())), ProjectFile::ELR_LOADED);

    std::vector<std::string> names;
    for (const WebHierarchicalElement* child : loaded->getChildren())
        names.push_back(utf8(child->getName()));
    EXPECT_EQ(names, (std::vector<std::string>{"Home", "About", "home.html", "about.html", "HOME1"}));
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(loaded.get(), p.folder.wide("site").c_str(), nullptr, false, false, nullptr));
    run->publish();
    EXPECT_EQ(SProject::log(*run), (std::vector<std::string>{"home.html", "about.html"}));
    EXPECT_TRUE(contains(filetest::readText(p.folder.path("site/home.html")), "home page"));
    EXPECT_TRUE(contains(filetest::readText(p.folder.path("site/about.html")), "about page"));
}

TEST(PublishingRun, ACharacterOutsideTheBasicPlaneIsOneUnderscoreInPublishedNames)
{
    // In UTF-16 such a character takes two units, so replacing unit by unit would give two
    // underscores, as in x__y. The folder, the page and the picture each carry one, since all
    // three kinds of name are turned into published ones.
    SProject p;
    const std::string pictureFile = p.folder.path("sources/a\U0001F600b.png");
    filetest::writeText(pictureFile, "picture bytes");
    SavingImage picture(2, 2, 0xFF336699);
    // The file is created under its UTF-8 name and the picture refers to it by the wide form of
    // the same name. The copy works only if the run converts that back without loss.
    picture.fileName = kem::core::utf8ToWide(kem::core::stringc(pictureFile.c_str()));
    Diagram* page = p.addPage(p.addFolder(nullptr, u"x\U0001F600y"), u"a\U0001F600b.html");
    p.addPicture(page, &picture);

    auto run = p.makeRun(page);
    EXPECT_EQ(utf8(run->publish()), p.site("x_y/a_b.html"));
    EXPECT_TRUE(contains(filetest::readText(p.site("x_y/a_b.html")), "<img src=\"../qfd_images/a_b.png\""));
    EXPECT_EQ(filetest::readText(p.site("qfd_images/a_b.png")), "picture bytes");
    EXPECT_EQ(SProject::log(*run), (std::vector<std::string>{"x_y/a_b.html", "qfd_images/a_b.png"}));
}

} // namespace websitepublishingruntest

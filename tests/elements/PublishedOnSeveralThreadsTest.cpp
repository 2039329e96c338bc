// A site of every element class among pages of text, published with its
// text pages written on other threads and again on one thread: the same
// files, log and report. The pages the run writes itself (pictures, menus,
// galleries) are written while the threads read the others. Its text pages
// are laid out on every core, first and again, and the site is the same as
// laid out in order.

#include "ElementConformance.h"
#include "core/platform/kemThreadStart.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebFolder.h"
#include "model/tree/ElementFactory.h"
#include "publish/PageDraftPublisher.h"
#include "publish/ParallelPageLayout.h"
#include "publish/WebSitePublishingRun.h"
#include "render/ScopedRenderTarget.h"
#include "support/FileTestSupport.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"
#include "support/wx/ToolkitRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace publishedonseveralthreadstest
{
using kem::core::stringw;

namespace
{
WebHierarchicalElement* make(ElementTypeCode code, WebHierarchicalElement* parent)
{
    WebHierarchicalElement* made = createElementByType(code, parent, nullptr);
    if (made)
        made->drop();
    return made;
}

Diagram* addPage(WebHierarchicalElement* folder, const std::string& name)
{
    auto* page = static_cast<Diagram*>(make(ElementType::Page, folder));
    page->setName(stringw(name.c_str()));
    page->setTitle(page->getName());
    return page;
}

std::map<std::string, std::string> filesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = filetest::readText(entry.path());
    return files;
}

// Two pages of text (a heading, a paragraph; on every other one a list of
// two items instead) before the page of each element class.
struct SSiteOfEveryElement
{
    SSiteOfEveryElement()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        site = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        auto* folder = static_cast<WebFolder*>(make(ElementType::Folder, site.get()));
        folder->setName(u"Pages");
        int pageNumber = 0;
        for (const conformance::SConformanceCase& row : conformance::publishedRows(conformance::allRows()))
        {
            if (row.code == ElementType::Page || row.code == ElementType::ResponsivePage)
                continue;
            for (int i = 0; i < 2; ++i)
            {
                Diagram* page = addPage(folder, "text" + std::to_string(pageNumber++) + ".html");
                auto* heading = static_cast<WebDocumentNode*>(make(ElementType::Heading, page));
                heading->setPosition(10, 10, nullptr);
                auto* text = static_cast<WebDocumentTextNode*>(make(ElementType::TextNode, page));
                text->setPosition(10, 80, nullptr);
                text->setSize(300, 60, nullptr);
                text->insertText(u"A paragraph of plain words on a page of text.", 0, nullptr);
                // Fallback faces, right to left, an emoji: measured through
                // the layout, on the threads too.
                if (pageNumber % 3 == 0)
                    text->insertText(u" Caf\u00e9 \u05E9\u05DC\u05D5\u05DD \U0001F600.", text->getTextLength(),
                                     nullptr);
                // A list's marks are measured anew by each layout.
                if (i == 1)
                {
                    text->insertText(u"\nA second item", text->getTextLength(), nullptr);
                    text->setSelection(0, text->getTextLength());
                    text->toggleBulletList(true, nullptr);
                    text->setSelection(-1, -1);
                }
                textPages.push_back(page);
                texts.push_back(text);
                pages.push_back(page);
            }
            Diagram* page = addPage(folder, std::string(row.name) + ".html");
            WebHierarchicalElement* parent = row.parentCode ? make(row.parentCode, page) : page;
            auto* element = parent ? static_cast<WebDocumentNode*>(make(row.code, parent)) : nullptr;
            if (!element)
            {
                ADD_FAILURE() << row.name;
                continue;
            }
            row.configure(*element);
            pages.push_back(page);
        }
    }

    // Published into target/folderName with the renderer registered.
    std::map<std::string, std::string> publish(kem::render::WebRenderer& renderer, const filetest::TempFolder& target,
                                               const std::string& folderName)
    {
        const ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(new WebSitePublishingRun(
            site.get(), target.wide(folderName).c_str(), textPages.front(), false, false, nullptr));
        run->setUseExternalCss(true);
        run->publish();
        return filesBelow(target.path(folderName));
    }

    kem::RefPtr<WebDocument> site;
    // In the order of the site.
    std::vector<Diagram*> pages;
    std::vector<Diagram*> textPages;
    // The paragraph of each text page.
    std::vector<WebDocumentTextNode*> texts;
};

// Measures as the program's renderer does, never for several threads: a run
// with it lays out every page itself, in order.
class InOrderRenderer : public kem::render::WebRendererWxWidgets
{
public:
    bool shareMeasuring(bool) override { return false; }
};
} // namespace

TEST(PublishedOnSeveralThreads, EveryElementClassAmongTextPagesIsPublishedAsOnOneThread)
{
    kem::render::WebRendererWxWidgets& renderer = wxtest::toolkitRenderer();
    SSiteOfEveryElement made;
    const ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
    WebDocument* site = made.site.get();
    const std::vector<Diagram*>& textPages = made.textPages;
    ASSERT_GE(textPages.size(), 16u);
    for (Diagram* page : textPages)
        EXPECT_TRUE(PageDraftPublisher::canDraft(*page));

    filetest::TempFolder target;
    std::map<bool, std::map<std::string, std::string>> files;
    std::map<bool, std::vector<std::string>> logs;
    std::map<bool, SPublishReport> reports;
    for (const bool drafted : {false, true})
    {
        const std::string folderName = drafted ? "drafted" : "serial";
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
            new WebSitePublishingRun(site, target.wide(folderName).c_str(), textPages.front(), false, false, nullptr));
        run->setUseExternalCss(true);
        run->setPagesDrafted(drafted);
        run->publish();
        files[drafted] = filesBelow(target.path(folderName));
        for (kem::s32 i = 0; i < run->getPublishedFileCount(); ++i)
            logs[drafted].push_back(utf8(run->getPublishedFileRelativePath(i)));
        reports[drafted] = run->getReport();
    }
    EXPECT_EQ(logs[true], logs[false]);
    EXPECT_EQ(reports[true].pagesWritten, reports[false].pagesWritten);
    EXPECT_EQ(reports[true].filesCopied, reports[false].filesCopied);
    EXPECT_EQ(reports[true].failed(), reports[false].failed());
    ASSERT_EQ(files[true].size(), files[false].size());
    for (const auto& [path, bytes] : files[false])
        EXPECT_TRUE(files[true][path] == bytes) << path;
}

// The text pages are laid out on every core, their texts measured there the
// first time and kept by the renderer after: first, and again after their
// boxes narrowed, the site is what a renderer that measures everything anew,
// laying every page out in order, publishes.
TEST(PublishedOnSeveralThreads, TextPagesLaidOutOnEveryCorePublishAsLaidOutInOrder)
{
    ASSERT_TRUE(wxtest::ensureGui());
    kem::render::WebRendererWxWidgets renderer;
    SSiteOfEveryElement made;
    filetest::TempFolder target;
    const auto first = made.publish(renderer, target, "first");
    InOrderRenderer firstInOrder;
    EXPECT_TRUE(first == made.publish(firstInOrder, target, "first in order"));
    for (WebDocumentTextNode* text : made.texts)
        text->setSize(120, 60, nullptr);
    const auto again = made.publish(renderer, target, "again");
    InOrderRenderer fresh;
    const auto inOrder = made.publish(fresh, target, "in order");

    ASSERT_EQ(again.size(), inOrder.size());
    for (const auto& [path, bytes] : inOrder)
        EXPECT_TRUE(again.at(path) == bytes) << path;
    // The narrower boxes changed the files of every text page (its styles).
    size_t changed = 0;
    for (const auto& [path, bytes] : first)
        changed += again.count(path) && again.at(path) != bytes;
    EXPECT_GE(changed, made.textPages.size());
}

// Which pages a run lays out on every core: those of texts alone, whether
// the renderer measured their texts before or not.
TEST(PublishedOnSeveralThreads, TextPagesAloneAreLaidOutAsideMeasuredOrNot)
{
    if (kem::platform::usableCores() < 2)
        GTEST_SKIP() << "on one core the run lays out every page itself";
    ASSERT_TRUE(wxtest::ensureGui());
    kem::render::WebRendererWxWidgets renderer;
    SSiteOfEveryElement made;
    filetest::TempFolder target;
    made.publish(renderer, target, "first");
    // Another word: measured anew.
    WebDocumentTextNode* changed = made.texts[3];
    changed->insertText(u"Changed. ", 0, nullptr);

    std::vector<bool> laidOut;
    {
        const auto measuring = kem::render::ScopedRenderBegin::measuring(&renderer);
        laidOut = ParallelPageLayout(renderer, made.pages).layOut();
    }
    ASSERT_EQ(laidOut.size(), made.pages.size());
    size_t textPagesLaidOut = 0;
    for (size_t i = 0; i < made.pages.size(); ++i)
    {
        const Diagram* page = made.pages[i];
        const bool textPage = std::find(made.textPages.begin(), made.textPages.end(), page) != made.textPages.end();
        if (textPage)
        {
            EXPECT_TRUE(laidOut[i]) << utf8(page->getName());
            ++textPagesLaidOut;
        }
        // A page of texts alone is laid out aside, a page of any other
        // element never.
        if (!ParallelPageLayout::canLayOutAside(*page))
        {
            EXPECT_FALSE(laidOut[i]) << utf8(page->getName());
        }
    }
    EXPECT_EQ(textPagesLaidOut, made.textPages.size());

    // A page inside another (a damaged file may hold one) is laid out with
    // it, never beside it on another thread: neither is laid out aside.
    auto nested = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    Diagram* outer = addPage(nested.get(), "outer.html");
    WebHierarchicalElement* text = make(ElementType::TextNode, outer);
    Diagram* inner = static_cast<Diagram*>(make(ElementType::Page, text));
    make(ElementType::TextNode, inner);
    EXPECT_FALSE(ParallelPageLayout::canLayOutAside(*outer));
    EXPECT_FALSE(ParallelPageLayout::canLayOutAside(*inner));
    EXPECT_TRUE(ParallelPageLayout::canLayOutAside(*made.textPages.front()));
}
} // namespace publishedonseveralthreadstest

// A site of every element class among pages of text, published with its
// text pages written on other threads and again on one thread: the same
// files, log and report. The pages the run writes itself (pictures, menus,
// galleries) are written while the threads read the others.

#include "ElementConformance.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebFolder.h"
#include "model/tree/ElementFactory.h"
#include "publish/PageDraftPublisher.h"
#include "publish/WebSitePublishingRun.h"
#include "support/FileTestSupport.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"
#include "support/wx/ToolkitRenderer.h"

#include <gtest/gtest.h>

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
} // namespace

TEST(PublishedOnSeveralThreads, EveryElementClassAmongTextPagesIsPublishedAsOnOneThread)
{
    registerModelElementTypes();
    registerPageElementTypes();
    kem::render::WebRendererWxWidgets& renderer = wxtest::toolkitRenderer();
    const ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);

    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    auto* folder = static_cast<WebFolder*>(make(ElementType::Folder, site.get()));
    folder->setName(u"Pages");
    std::vector<Diagram*> textPages;
    int pageNumber = 0;
    for (const conformance::SConformanceCase& row : conformance::publishedRows(conformance::allRows()))
    {
        if (row.code == ElementType::Page || row.code == ElementType::ResponsivePage)
            continue;
        // Two pages of text (a heading, a paragraph) before each element's
        // page.
        for (int i = 0; i < 2; ++i)
        {
            Diagram* page = addPage(folder, "text" + std::to_string(pageNumber++) + ".html");
            auto* heading = static_cast<WebDocumentNode*>(make(ElementType::Heading, page));
            heading->setPosition(10, 10, nullptr);
            auto* text = static_cast<WebDocumentTextNode*>(make(ElementType::TextNode, page));
            text->setPosition(10, 80, nullptr);
            text->setSize(300, 60, nullptr);
            text->insertText(u"A paragraph of plain words on a page of text.", 0, nullptr);
            textPages.push_back(page);
        }
        Diagram* page = addPage(folder, std::string(row.name) + ".html");
        WebHierarchicalElement* parent = row.parentCode ? make(row.parentCode, page) : page;
        ASSERT_NE(parent, nullptr) << row.name;
        auto* element = static_cast<WebDocumentNode*>(make(row.code, parent));
        ASSERT_NE(element, nullptr) << row.name;
        row.configure(*element);
    }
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
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(new WebSitePublishingRun(
            site.get(), target.wide(folderName).c_str(), textPages.front(), false, false, nullptr));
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
} // namespace publishedonseveralthreadstest

// A named anchor whatever its name (blanks, quotes, markup, none at all, one
// that cleans to another anchor's id) is published as valid HTML, and a link
// to it, followed in Chromium, lands on it.

#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/ElementTestSupport.h"
#include "elements/code/WebDocumentNodeWebCodeElement.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/NuHtmlChecker.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace namedanchorlinksinchromiumtest
{
using kem::core::stringw;

namespace
{
// One published page per case: the anchor's name as typed, and the element the browser should have
// as its target after following the link.
struct SAnchorCase
{
    const char16_t* name;
    // The element the link lands on: its tag and id; null: the anchor's div,
    // whose id is the element's HTML id.
    const char* landsOn;
    // Anchors before it on its page, not linked to.
    std::vector<const char16_t*> earlierNames = {};
};

const SAnchorCase anchorCases[] = {
    {u"Chapter1", "A#Chapter1"},
    {u"my anchor", "A#my_anchor"},
    {u"", nullptr},
    {u"say \"hi\" <b>#1% & 'bye'", "A#say__hi___b__1_____bye_"},
    {u"Ankerpl\u00e4tze \u00fcber\tall", "A#Ankerpl\xC3\xA4tze_\xC3\xBC"
                                         "ber_all"},
    {u"my_anchor", "A#my_anchor_2", {u"my anchor"}},
    {u"my anchor", "A#my_anchor_3", {u"my_anchor", u"my_anchor_2"}},
};

// Once the page has loaded, the element the address' fragment chose.
const char16_t* const targetScript =
    u"window.addEventListener('load', function () {"
    u" var t = document.querySelector(':target');"
    u" document.body.setAttribute('data-target', t ? t.tagName + '#' + t.id : 'none'); });";

// The first link address with a fragment in the page's HTML, its
// references decoded.
std::string fragmentLink(const std::string& html)
{
    // Walks through the href attributes in order and passes over those without a fragment, such as
    // plain file links.
    for (std::size_t at = html.find("href=\""); at != std::string::npos; at = html.find("href=\"", at + 1))
    {
        // Six is the length of href=" including the quote.
        const std::size_t begin = at + 6;
        std::string href = html.substr(begin, html.find('"', begin) - begin);
        if (href.find('#') == std::string::npos)
            continue;
        // The ampersand is decoded last. Otherwise &amp;lt; would first become &lt; and then a
        // less-than sign, one decoding too many.
        for (const auto& [entity, character] : std::vector<std::pair<std::string, std::string>>{
                 {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
            for (std::size_t e = href.find(entity); e != std::string::npos; e = href.find(entity, e + 1))
                href.replace(e, entity.size(), character);
        return href;
    }
    // The empty result makes the caller's assertion fail for a page without such a link.
    return "";
}
} // namespace

// Publishes one page per case, runs the HTML checker over all of them, then opens each page's own
// link in Chromium and compares the element that :target selects.
TEST(NamedAnchorLinks, EveryNameGivesAValidIdAndLinksLandOnTheAnchor)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    kem::test::RecordingRenderer renderer;
    ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
    filetest::TempFolder folder;
    elementtest::SitePage site;

    // One page per name: a link at the top, the anchor far below it.
    std::vector<std::string> files;
    std::vector<std::string> landsOn;
    for (std::size_t i = 0; i < std::size(anchorCases); ++i)
    {
        Diagram* page = site.page;
        if (i > 0)
            page = static_cast<Diagram*>(site.site->addPage(nullptr, nullptr, false));
        const std::string file = "anchor" + std::to_string(i) + ".html";
        page->setName(stringw(file.c_str()));
        page->setTitle(u"anchor");
        // Taller than the 600 pixel window used below, so an anchor at 2500 starts out of view.
        page->setPageSize(800, 3000);
        files.push_back(folder.path("site/" + file));

        // Added before the anchor under test, so that they claim their ids first and the tested
        // one has to give way.
        for (const char16_t* earlierName : anchorCases[i].earlierNames)
        {
            WebHierarchicalElement* earlier = createElementByType(ElementType::NamedAnchor, page, nullptr);
            earlier->drop();
            earlier->setName(earlierName);
            static_cast<WebDocumentNode*>(earlier)->setPosition(20, 2000, nullptr);
        }
        WebHierarchicalElement* made = createElementByType(ElementType::NamedAnchor, page, nullptr);
        made->drop();
        auto* anchor = static_cast<WebDocumentNode*>(made);
        anchor->setName(anchorCases[i].name);
        anchor->setPosition(20, 2500, nullptr);
        // Without a name there is no A element to land on, so the expectation is built from the id
        // the anchor reports, while the pointer to it is at hand.
        landsOn.push_back(anchorCases[i].landsOn ? anchorCases[i].landsOn : "DIV#" + utf8(anchor->getHTMLId()));

        made = createElementByType(ElementType::TextNode, page, nullptr);
        made->drop();
        auto* text = static_cast<WebDocumentTextNode*>(made);
        text->insertText(u"To the anchor", 0, nullptr);
        auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
        link->setHyperlinkType(WebHyperlinkData::EHT_PAGE);
        // Takes the anchor's own element id although the link type is the one for pages;
        // publishing has to turn it into a file address with a fragment.
        link->setLinkedPage(anchor->getId());
        text->setHyperlink(link.get(), nullptr);

        made = createElementByType(ElementType::CodeJavaScript, page, nullptr);
        made->drop();
        // Leaves the browser's choice in an attribute on the body, where it can be found in the
        // dumped DOM; "none" means the fragment matched nothing.
        static_cast<WebDocumentNodeWebCodeElement*>(made)->setCode(targetScript, nullptr);
    }
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.site.get(), folder.wide("site").c_str(), site.page, false, false, nullptr));
    run->publish();
    ASSERT_TRUE(run->getReport().succeeded());

    // An empty string means the checker had nothing to report. The files are checked in one run,
    // and a failure here doesn't keep the links from being tried.
    EXPECT_EQ(htmlcheck::runChecker(files), "");
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        SCOPED_TRACE(utf8(anchorCases[i].name));
        // The address is taken from the published page and not built from the expected id, so link
        // and anchor have to agree by themselves.
        const std::string href = fragmentLink(filetest::readText(files[i]));
        ASSERT_NE(href, "");
        // The address is appended to the site folder as it stands, so it has to carry the file
        // name as well as the fragment, as in anchor0.html#Chapter1.
        const chromiumtest::SDomDump shown =
            chromiumtest::dumpDom(folder.path(), folder.path("site/" + href), folder.path("chromium.txt"), 800, 600);
        ASSERT_TRUE(shown.exitedCleanly()) << filetest::readText(folder.path("chromium.txt"));
        // The closing quote is part of the search: without it A#my_anchor would also be found in
        // A#my_anchor_2.
        EXPECT_NE(shown.dom.find("data-target=\"" + landsOn[i] + "\""), std::string::npos) << href << "\n" << shown.dom;
    }
    UndoManager::destroyInstance();
}
} // namespace namedanchorlinksinchromiumtest

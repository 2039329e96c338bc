// Hostile text in every user text the form elements write: each published
// page, opened in headless Chromium, holds every text exactly where it was
// put (read back from the parsed page), and none of the user's scripts runs.

#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace hostileformtextinchromiumtest
{
using kem::core::stringw;
using kem::io::IAttributes;

namespace
{
// Each would end its attribute, its element or its script if written raw,
// or runs when followed.
const char16_t* const hostileTexts[] = {
    u"say \"hi\" or 'bye'",
    u"<b>bold</b> & <i onmouseover=\"window.pwned=1\">",
    u"&amp; &lt; &#60;",
    u"</script><script>window.pwned=1</script>",
    u"</textarea><script>window.pwned=1</script>",
    u"back\\slash \\\" \\n",
    u"line\nbreak\r\nand\ttab",
    u"javascript:window.pwned=1",
    u"emoji \U0001F600 and \u2028 separator",
};

// A JavaScript string literal of the UTF-8 text.
std::string jsString(const std::string& text)
{
    // Builds the literal byte by byte between double quotes, so the expected texts can stand
    // inside the runner's own script. Multi-byte UTF-8 characters pass through unchanged, apart
    // from the line separator handled below.
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // The backslash is escaped along with the quote: the text \" has to become \\\" in the
        // literal, or the browser would compare against a shorter string. The less-than sign is
        // escaped because a raw </script> in an expected text would end the runner's script
        // element, whatever JavaScript string it stood in.
        const char c = text[i];
        if (c == '\\' || c == '"')
            out += std::string("\\") + c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '<')
            out += "\\u003c";
        else if (text.compare(i, 3, "\xE2\x80\xA8") == 0)
        {
            // U+2028 is three bytes in UTF-8 and counted as a line terminator inside string
            // literals in older JavaScript. The index moves on by two here and by one in the loop
            // header, which passes all three bytes. Near the end of the text the comparison sees
            // fewer than three bytes and simply doesn't match.
            out += "\\u2028";
            i += 2;
        }
        else
            out += c;
    }
    return out + "\"";
}

// One text read back from the page: the element's HTML id, a CSS selector
// below it ("" for the element itself), and what is read: an attribute's
// name or "text" for the content.
struct SReadBack
{
    // Must equal the id attribute in the published page; the runner looks it up with
    // getElementById.
    std::string id;
    // Goes to querySelector, so the first match below the element is the one read.
    std::string inner;
    std::string what;
};

struct SHostileElement
{
    ElementTypeCode code;
    // The keys the text goes into, and where each shows on the page.
    std::vector<std::pair<const char*, SReadBack>> texts;
};

// Makes an element under the parent and puts the same text under each of the keys, going through
// attribute deserialization instead of the single setters. The final cast is unchecked, so the
// code has to be one whose element derives from WebDocumentNode.
WebDocumentNode* addWithTexts(WebHierarchicalElement* parent, ElementTypeCode code, kem::s32 id,
                              const std::vector<const char*>& keys, const stringw& text)
{
    WebHierarchicalElement* made = createElementByType(code, parent, nullptr);
    // Gives up the creator's reference. The pointer is still used below and by the caller, which
    // relies on the parent holding the element.
    made->drop();
    // Replaces the id given at creation, so that the HTML id can be written down in advance in the
    // table of kinds.
    made->setId(id);
    auto attributes = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    for (const char* key : keys)
        attributes->addStringW(key, text.c_str());
    made->deserializeAttributes(attributes.get(), nullptr);
    return static_cast<WebDocumentNode*>(made);
}
} // namespace

TEST(HostileFormText, EveryUserTextParsesAsWrittenAndNoScriptOfTheUsersRuns)
{
    // Without an executable browser the test is skipped, not failed, and this happens before
    // anything is set up.
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    kem::test::RecordingRenderer renderer;
    // Puts the renderer in the global slot for the length of the test. Both are declared before
    // the site, so the site is destroyed first, while the renderer is still registered.
    ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
    filetest::TempFolder folder;
    elementtest::SitePage site;
    // The support class brings the first page with it. Its name has to fit the hostile<index>.html
    // pattern that the frames load later.
    site.page->setName(u"hostile0.html");

    // Which text goes where; ids fixed so that the HTML ids are known.
    struct SKind
    {
        ElementTypeCode code;
        // Shows up in hexadecimal in the HTML id: 0x101 on a button is read back as button_101.
        // Each page uses the same ids again, and the frame index tells the pages apart.
        kem::s32 id;
        std::vector<const char*> keys;
        // Has to name the places where the keys above end up. The combo box, for example, shows
        // its item's name as the option's text and the item's value as the option's value
        // attribute.
        std::vector<SReadBack> reads;
        // Sets further attributes after the texts are in; empty for kinds that need none. Only the
        // second text edit uses it, to become multi-line, which is why its value is read as
        // content and not from a value attribute.
        std::function<void(IAttributes&)> more;
    };
    const std::vector<SKind> kinds = {
        {ElementType::Button,
         0x101,
         {"Label", "Tooltip", "Name"},
         {{"button_101", "", "value"}, {"button_101", "", "title"}, {"button_101", "", "name"}},
         {}},
        {ElementType::CheckBox,
         0x102,
         {"Value", "Tooltip", "Name"},
         {{"checkbox_102", "", "value"}, {"checkbox_102", "", "title"}, {"checkbox_102", "", "name"}},
         {}},
        {ElementType::HiddenFormField,
         0x103,
         {"Value", "Name"},
         {{"field_103", "", "value"}, {"field_103", "", "name"}},
         {}},
        {ElementType::ComboBox,
         0x104,
         {"Tooltip", "Name", "ItemName1", "ItemValue1"},
         {{"combo_104", "", "title"},
          {"combo_104", "", "name"},
          {"combo_104", "option", "text"},
          {"combo_104", "option", "value"}},
         {}},
        {ElementType::DatePicker, 0x105, {"Name"}, {{"datepicker_105", "", "name"}}, {}},
        {ElementType::TextEdit,
         0x106,
         {"Value", "Tooltip", "Placeholder", "Name"},
         {{"edit_106", "", "value"},
          {"edit_106", "", "title"},
          {"edit_106", "", "placeholder"},
          {"edit_106", "", "name"}},
         {}},
        {ElementType::TextEdit,
         0x107,
         {"Value", "Tooltip", "Placeholder", "Name"},
         {{"edit_107", "", "text"},
          {"edit_107", "", "title"},
          {"edit_107", "", "placeholder"},
          {"edit_107", "", "name"}},
         [](IAttributes& k) { k.addBool("MultiLine", true); }},
        {ElementType::Form, 0x108, {"Action"}, {{"form_108", "", "action"}}, {}},
        // A named anchor's name becomes a valid id, not the text as typed
        // (NamedAnchorLinksInChromiumTest).
    };

    std::vector<Diagram*> pages;
    for (std::size_t i = 0; i < std::size(hostileTexts); ++i)
    {
        Diagram* page = site.page;
        // The first text goes on the page the site already has; the other texts get a page each,
        // so a script that runs can be traced to its text.
        if (i > 0)
        {
            page = static_cast<Diagram*>(site.site->addPage(nullptr, nullptr, false));
            page->setName(kem::core::stringw(("hostile" + std::to_string(i) + ".html").c_str()));
        }
        page->setTitle(u"hostile");
        pages.push_back(page);
        // Elements are stacked 60 apart so that they don't share a position: the eight kinds sit
        // at 10, 70 and so on down to 430.
        kem::s32 top = 10;
        for (const SKind& kind : kinds)
        {
            WebDocumentNode* element = addWithTexts(page, kind.code, kind.id, kind.keys, hostileTexts[i]);
            if (kind.more)
            {
                auto keys = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
                kind.more(*keys);
                // A second pass that carries only the extra attributes. The reads for this kind
                // still expect the texts of the first pass, so keys absent here must leave the
                // earlier values alone.
                element->deserializeAttributes(keys.get(), nullptr);
            }
            element->setPosition(10, top, nullptr);
            top += 60;
        }
    }
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.site.get(), folder.wide("site").c_str(), site.page, false, false, nullptr));
    run->publish();
    // Stops here if publishing failed, as the browser would have no complete pages to read.
    ASSERT_TRUE(run->getReport().succeeded());

    // The runner reads every text back from each frame and says which differ.
    std::string checks;
    // Writes one check call per text and read place. The frame number is the text's index, the
    // same index that named the page.
    for (std::size_t i = 0; i < std::size(hostileTexts); ++i)
    {
        // A page's line breaks reach the browser's document as line feeds
        // (HTML's own normalisation, as for typed text).
        stringw text(hostileTexts[i]);
        // For example, line\nbreak\r\nand\ttab is expected back as line\nbreak\nand\ttab. Lone
        // line feeds and the tab stay as they are.
        text.replaceAll(u"\r\n", u"\n");
        const std::string expected = jsString(utf8(text));
        for (const SKind& kind : kinds)
            for (const SReadBack& read : kind.reads)
                checks += "  check(" + std::to_string(i) + ", '" + read.id + "', '" + read.inner + "', '" + read.what +
                          "', " + expected + ");\n";
    }
    std::string frames;
    // The order matters: the runner picks frames by position in the document, so frame 3 has to be
    // hostile3.html.
    for (std::size_t i = 0; i < std::size(hostileTexts); ++i)
        frames += "<iframe src=\"hostile" + std::to_string(i) + ".html\"></iframe>\n";
    // The checks wait for the runner's load event, which comes after the frames have loaded. A
    // missing element or attribute reads as null and is reported as DIFFERENT, with the value
    // found added as JSON. Last, each frame's window is asked for pwned, the variable the hostile
    // scripts set.
    const std::string runner = "<!DOCTYPE html>\n<html><head><title>runner</title></head><body>\n" + frames +
                               "<pre id=\"result\"></pre>\n<script>\n"
                               "const lines = [];\n"
                               "function check(frame, id, inner, what, expected) {\n"
                               "  const doc = document.querySelectorAll('iframe')[frame].contentDocument;\n"
                               "  let node = doc.getElementById(id);\n"
                               "  if (node && inner) node = node.querySelector(inner);\n"
                               "  const got = !node ? null : what === 'text' ? node.textContent : "
                               "node.getAttribute(what);\n"
                               "  lines.push((got === expected ? 'same ' : 'DIFFERENT ') + frame + ' ' + id + ' ' + "
                               "what + (got === expected ? '' : ' ' + JSON.stringify(got)));\n"
                               "}\n"
                               "window.addEventListener('load', function () {\n" +
                               checks +
                               "  document.querySelectorAll('iframe').forEach(function (f, i) {\n"
                               "    if (f.contentWindow.pwned) lines.push('SCRIPT RAN ' + i);\n"
                               "  });\n"
                               "  document.getElementById('result').textContent = lines.join('\\n');\n"
                               "});\n"
                               "</script></body></html>\n";
    // Lies beside the published pages, since the frames' addresses are relative.
    const std::string runnerPath = folder.path("site/runner.html");
    filetest::writeText(runnerPath, runner);
    // Chromium treats file pages as separate origins by default, which would make contentDocument
    // null in the runner. The flag lets it reach into its frames.
    const chromiumtest::SDomDump shown = chromiumtest::dumpDom(folder.path(), runnerPath, folder.path("chromium.txt"),
                                                               800, 600, {"--allow-file-access-from-files"});
    ASSERT_TRUE(shown.exitedCleanly()) << filetest::readText(folder.path("chromium.txt"));
    const std::size_t open = shown.dom.find("<pre id=\"result\">");
    ASSERT_NE(open, std::string::npos) << shown.dom;
    // Cuts out the report up to the closing tag. Any markup quoted in a DIFFERENT line was set
    // through textContent and is escaped in the dump, so it can't end the cut early.
    const std::string result = shown.dom.substr(open, shown.dom.find("</pre>", open) - open);
    std::size_t same = 0;
    for (std::size_t at = result.find("same "); at != std::string::npos; at = result.find("same ", at + 1))
        ++same;
    std::size_t reads = 0;
    for (const SKind& kind : kinds)
        reads += kind.reads.size();
    // The kinds hold 22 reads, so nine texts give 198 matches. The count is what catches a runner
    // that stopped half-way: an exception in a check leaves the report empty, and the two searches
    // below would then find nothing to object to.
    EXPECT_EQ(same, reads * std::size(hostileTexts)) << result;
    EXPECT_EQ(result.find("DIFFERENT"), std::string::npos) << result;
    EXPECT_EQ(result.find("SCRIPT RAN"), std::string::npos) << result;
    UndoManager::destroyInstance();
}

} // namespace hostileformtextinchromiumtest

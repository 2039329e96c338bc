// Texts a user may type, hostile to HTML and to scripts, through every text a
// navigation menu writes: the entries' texts, their link addresses and
// targets. The published page must show each as typed, in the bar and in the
// pane the runtime script builds, and run no script of the user's.

#include "elements/menu/WebDocumentNodeMenu.h"

#include "elements/BrowserProbe.h"
#include "elements/ElementTestSupport.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "model/richtext/WebHyperlinkData.h"
#include "render/RendererTestSupport.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace menuhostiletextinchromiumtest
{
namespace
{
struct SHostileCase
{
    const char16_t* text;
    // What the browser shows of it (a line break is none in one line).
    const char* shown;
    const char16_t* url;
    const char16_t* target;
};

const SHostileCase hostileCases[] = {
    {u"\"quoted\" and 'single'", "\"quoted\" and 'single'", u"q\"uote'd.html", u"_blank"},
    {u"a < b & c > d", "a < b & c > d", u"a.html?x=1&y=<2>", u""},
    {u"</script><script>window.owned=1</script>", "</script><script>window.owned=1</script>",
     u"x</script><script>window.owned=1</script>.html", u"</script>"},
    {u"</textarea><img src=x onerror=\"window.owned=1\">", "</textarea><img src=x onerror=\"window.owned=1\">",
     u"t.html", u"\" onmouseover=\"window.owned=1"},
    {u"C:\\folder\\n\\'", "C:\\folder\\n\\'", u"C:\\folder\\page.html", u""},
    {u"javascript:window.owned=1", "javascript:window.owned=1", u"j.html", u""},
    {u"G clef \U0001D11E", "G clef \xF0\x9D\x84\x9E", u"clef.html", u""},
    {u"two\u2028lines", "two\xE2\x80\xA8lines", u"l.html", u""},
};

WebDocumentNodeMenuEntry& addEntry(WebDocumentNodeMenu& menu, const SHostileCase& c, WebDocumentNodeMenuEntry* parent)
{
    WebDocumentNodeMenuEntry* entry = menu.createEntry(parent, kem::render::TextStyle(), nullptr);
    entry->deleteAllText(nullptr);
    entry->insertText(c.text, 0, nullptr);
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
    link->setHyperlinkType(WebHyperlinkData::EHT_URL);
    link->setURL(c.url);
    link->setTarget(c.target);
    entry->setHyperlink(link.get(), nullptr);
    return *entry;
}

// For every top-level entry: its text in the bar, then, with its pane open,
// the pane row's text, link and target, each percent-encoded on a line; last
// whether a script of the user's ran and how many errors there were.
std::string probeScript(const std::vector<std::string>& entryIds)
{
    const std::string ids = chromiumtest::scriptStringList(entryIds);
    return "<pre id=\"probe\"></pre>\n<script>\n"
           "const out = [];\n"
           "const put = (text) => out.push(encodeURIComponent(text));\n"
           "for (const id of [" +
           ids +
           "]) {\n"
           "  const entry = document.getElementById(id);\n"
           "  put(entry.textContent.trim());\n"
           "  entry.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));\n"
           "  const pane = Array.from(entry.parentNode.parentNode.parentNode.querySelectorAll('div'))\n"
           "      .find((d) => d.id.endsWith('_pane') && getComputedStyle(d).visibility == 'visible');\n"
           "  const link = pane.querySelector('a');\n"
           "  put(link.textContent.trim());\n"
           "  put(link.getAttribute('href'));\n"
           "  put(link.getAttribute('target') || '');\n"
           "}\n"
           "out.push('owned ' + (window.owned !== undefined));\n"
           "out.push('errors ' + window.scriptErrors.length);\n"
           "document.getElementById('probe').textContent = out.join('\\n');\n"
           "</script>\n";
}
} // namespace

TEST(MenuHostileTextInBrowser, EveryTextShowsAsTypedAndRunsNoScript)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global(kem::render::globalRendererSlot,
                                                        &elementtest::browserTestRenderer());
    elementtest::SitePage site;
    auto& menu = site.add<WebDocumentNodeMenu>(ElementType::Menu);
    menu.setPosition(10, 10, nullptr);
    menu.setSize(780, 38, nullptr);
    std::vector<std::string> ids;
    std::string expected;
    for (const SHostileCase& c : hostileCases)
    {
        WebDocumentNodeMenuEntry& entry = addEntry(menu, c, nullptr);
        addEntry(menu, c, &entry);
        ids.push_back(kem::core::wideToUtf8(entry.getHTMLId()).c_str());
        expected += std::string(c.shown) + "\n" + c.shown + "\n" + utf8(c.url) + "\n" + utf8(c.target) + "\n";
    }
    expected += "owned false\nerrors 0";

    filetest::TempFolder folder;
    const elementtest::SProbed shown = elementtest::probePublishedPage(
        *site.site, *site.page, folder,
        [&ids](std::string& html)
        {
            html.insert(html.find('>', html.find("<body")) + 1,
                        "<script>window.scriptErrors = []; window.addEventListener('error', function(e) { "
                        "window.scriptErrors.push(e.message); });</script>\n");
            html.insert(html.rfind("</body>"), probeScript(ids));
        });
    ASSERT_EQ(shown.problem, "");
    EXPECT_EQ(chromiumtest::decodeUriComponent(shown.probe), expected) << shown.html;
}

} // namespace menuhostiletextinchromiumtest

#include "elements/basic/WebDocumentImageNode.h"

#include "elements/BrowserProbe.h"
#include "elements/ElementConformance.h"
#include "core/text/kemUtf.h"
#include "model/page/Diagram.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unistd.h>

namespace webdocumentimagenodeinbrowsertest
{
namespace
{
const conformance::SConformanceCase& imageRow()
{
    const auto& rows = conformance::allRows();
    return *std::find_if(rows.begin(), rows.end(),
                         [](const conformance::SConformanceCase& row) { return row.code == ElementType::Image; });
}

// A script that reports, for the element with the id, the filter of the
// page's :hover rule that selects it: what the browser applies under the
// mouse.
std::string hoverProbe(const std::string& id)
{
    return "<pre id=\"probe\"></pre>\n<script>\n"
           "const e = document.getElementById('" +
           id +
           "');\n"
           "let found = 'no rule';\n"
           "for (const sheet of document.styleSheets)\n"
           "  for (const rule of sheet.cssRules)\n"
           "    if (rule.selectorText && rule.selectorText.endsWith(':hover') &&\n"
           "        e.matches(rule.selectorText.slice(0, -6)))\n"
           "      found = rule.style.getPropertyValue('filter');\n"
           "document.getElementById('probe').textContent = found;\n"
           "</script>\n";
}
} // namespace

// The published page of the conformance suite's image (hover brightness 60):
// Chromium applies the hover rule to the image.
TEST(ImageElementInBrowser, HoverRuleDimsThePictureUnderTheMouse)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    conformance::SInstance instance = conformance::makeInstance(imageRow(), true);
    ASSERT_NE(instance.element, nullptr);
    filetest::TempFolder folder;
    const std::string id = utf8(instance.element->getHTMLId());
    const elementtest::SProbed shown =
        elementtest::probePublishedPage(*instance.site, *instance.page, folder,
                                        [&id](std::string& html) { html.insert(html.rfind("</body>"), hoverProbe(id)); });
    ASSERT_EQ(shown.problem, "");
    EXPECT_EQ(shown.probe, "brightness(60%)") << shown.html;
}

} // namespace webdocumentimagenodeinbrowsertest

// An element moved with the mouse while the device-width bar shows a width
// at which one of its breakpoints places it: it lands where it was dropped
// at that width, keeps its place at full width, and the published page in
// Chromium shows it so at both widths.

#include "ui/PageEditorTestSupport.h"

#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "publish/WebSitePublishingRun.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/Utf8Text.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <algorithm>
#include <map>
#include <string>

namespace breakpointdropinchromiumtest
{
using editortest::EditorFixture;
using editortest::settle;
using kem::s32;
using chromiumtest::text;
using kem::core::recti;

namespace
{
constexpr kem::u32 green = 0xff20a040;
// The device-width bar's first entries: full width, then an iPhone 11.
constexpr int desktopPreset = 0;
constexpr int phonePreset = 4;
constexpr s32 phoneWidth = 414;

class BreakpointDrop : public EditorFixture
{
protected:
    BreakpointDrop() : EditorFixture(ElementType::ResponsivePage) {}
};

// The boxes Chromium lays out in the published page shown in a frame width
// pixels wide (a browser window is never narrower than 500), the frame's own
// inside as "window". The frame's list of boxes is copied out, as only the
// outer page is dumped.
std::map<std::string, chromiumtest::SBox> boxesInChromium(const filetest::TempFolder& folder,
                                                          const std::string& published, int width)
{
    const std::string frame = folder.path("frame" + std::to_string(width) + ".html");
    filetest::writeText(frame, "<!DOCTYPE html>\n<html><head><title>frame</title>"
                               "<style>body { margin:0; } iframe { border:0; display:block; }</style></head><body>\n"
                               "<iframe id=\"shown\" src=\"file://" + published + "\" width=\"" +
                                   std::to_string(width) + "\" height=\"700\"></iframe>\n"
                               "<script>\n"
                               "document.getElementById('shown').addEventListener('load', function () {\n"
                               "  const listed = this.contentDocument.getElementById('boxes');\n"
                               "  const out = document.createElement('pre');\n"
                               "  out.id = 'framed';\n"
                               "  out.textContent = listed ? listed.textContent : '';\n"
                               "  document.body.appendChild(out);\n"
                               "});\n"
                               "</script></body></html>\n");
    const std::string errors = folder.path("chromium-errors.txt");
    const chromiumtest::SDomDump shown = chromiumtest::dumpDom(folder.path(), frame, errors, std::max(width, 800),
                                                               800, {"--allow-file-access-from-files"});
    EXPECT_TRUE(shown.exitedCleanly()) << filetest::readText(errors);
    return chromiumtest::listedBoxes(shown.dom, "framed");
}

void expectAt(const std::map<std::string, chromiumtest::SBox>& boxes, const std::string& id, const recti& expected,
              const char* shownAt)
{
    const auto found = boxes.find(id);
    ASSERT_NE(found, boxes.end()) << shownAt;
    EXPECT_TRUE(chromiumtest::within1px(found->second, expected))
        << shownAt << ": " << text(found->second) << " instead of " << text(expected);
}
} // namespace

TEST_F(BreakpointDrop, AnElementPlacedByABreakpointLandsWhereItIsDroppedAndKeepsItsFullWidthPlace)
{
    // Half the page across and 40 pixels down; below 480 pixels 10 across
    // and 200 down.
    WebDocumentNode* box = site.box(0, 40, 100, 60, green);
    box->setPositionXInPercent(true);
    box->setPositionAxes(50, 40, true, true, nullptr);
    auto* breakPoints = new WebBreakPointDataContainer(box, nullptr);
    auto* breakPoint = new WebBreakPoint(breakPoints, nullptr);
    breakPoint->setScreenWidth(480);
    auto* position = new WebBreakPointAttributeValue(breakPoint, nullptr);
    position->setKind(EBPVK_POSITION);
    position->setIntValue(10);
    position->setIntValue2(200);
    position->drop();
    breakPoint->drop();
    breakPoints->drop();
    site.page->setHeadCode(kem::core::stringw(chromiumtest::boxListingScript().c_str()));

    open(900, 600);
    const s32 fullWidth = canvas()->GetClientSize().x;
    ASSERT_GT(fullWidth, 600);
    const recti full = box->getLayoutRect();
    EXPECT_EQ(full.getWidth(), 100);

    choosePreset(phonePreset);
    ASSERT_EQ(view->getPreviewWidthSetting(), phoneWidth);
    const recti narrow = box->getLayoutRect();
    ASSERT_NE(narrow, full);
    // Selected with a click, dragged by its move handle 50 right and 30 down.
    mouse(wxEVT_LEFT_DOWN, narrow.x1 + 20, narrow.y1 + 20);
    mouse(wxEVT_LEFT_UP, narrow.x1 + 20, narrow.y1 + 20);
    ASSERT_EQ(host.getSelectedElement(), box);
    canvas()->updateHandles();
    ASSERT_TRUE(canvas()->getHandle(canvasgeometry::moveHandle).visible);
    const recti handle = canvas()->getHandle(canvasgeometry::moveHandle).rect;
    drag(handle.x1 + 4, handle.y1 + 4, handle.x1 + 54, handle.y1 + 34);
    const recti dropped(narrow.x1 + 50, narrow.y1 + 30, narrow.x2 + 50, narrow.y2 + 30);
    EXPECT_EQ(text(box->getLayoutRect()), text(dropped));

    choosePreset(desktopPreset);
    EXPECT_EQ(text(box->getLayoutRect()), text(full));
    EXPECT_EQ(box->getPosition(), kem::core::position2di(50, 40));
    EXPECT_TRUE(box->isPositionXInPercent());
    EXPECT_FALSE(box->isPositionYInPercent());

    // The move is one step; undone, the narrow view has the box back.
    choosePreset(phonePreset);
    UndoManager::get(true)->undo();
    canvas()->refreshView(false, false);
    EXPECT_EQ(text(box->getLayoutRect()), text(narrow));
    UndoManager::get(true)->redo();
    canvas()->refreshView(false, false);
    ASSERT_EQ(text(box->getLayoutRect()), text(dropped));

    filetest::TempFolder folder;
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.site.get(), folder.wide("site").c_str(), site.page, false, false, nullptr));
    const std::string published = utf8(run->publish());
    ASSERT_FALSE(published.empty());
    const std::string id = utf8(box->getHTMLId());

    const auto atPhoneWidth = boxesInChromium(folder, published, phoneWidth);
    ASSERT_TRUE(atPhoneWidth.contains("window"));
    ASSERT_EQ(atPhoneWidth.at("window").x2, phoneWidth) << "the frame is not as narrow as asked";
    expectAt(atPhoneWidth, id, dropped, "at 414 pixels");
    expectAt(boxesInChromium(folder, published, fullWidth), id, full, "at full width");
}
} // namespace breakpointdropinchromiumtest

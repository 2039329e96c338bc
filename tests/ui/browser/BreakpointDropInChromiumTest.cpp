// An element moved with the mouse while the device-width bar shows a width
// at which one of its breakpoints places it: it lands where it was dropped
// at that width, keeps its place at full width, and the published page in
// Chromium shows it so at both widths. Likewise its size where a breakpoint
// sizes it: a move keeps every size, a resize changes the breakpoint's.

#include "ui/PageEditorTestSupport.h"

#include "elements/basic/WebDocumentImageNode.h"
#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "publish/WebSitePublishingRun.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/Utf8Text.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <wx/image.h>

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
// An iPhone 14, narrower still.
constexpr int narrowPhonePreset = 1;
constexpr s32 narrowPhoneWidth = 390;

// element's only breakpoint: below screenWidth the value of kind; held by
// the element.
WebBreakPointAttributeValue* addOverride(WebDocumentNode& element, s32 screenWidth, s32 kind, s32 value, s32 value2)
{
    auto* breakPoints = new WebBreakPointDataContainer(&element, nullptr);
    auto* breakPoint = new WebBreakPoint(breakPoints, nullptr);
    breakPoint->setScreenWidth(screenWidth);
    auto* shown = new WebBreakPointAttributeValue(breakPoint, nullptr);
    shown->setKind(kind);
    shown->setIntValue(value);
    shown->setIntValue2(value2);
    shown->drop();
    breakPoint->drop();
    breakPoints->drop();
    return shown;
}

class BreakpointDrop : public EditorFixture
{
protected:
    BreakpointDrop() : EditorFixture(ElementType::ResponsivePage) {}

    // element, shown at shown, selected with a click and dragged by its move
    // handle across and down.
    void dragByMoveHandle(const WebDocumentNode* element, const recti& shown, s32 across, s32 down)
    {
        mouse(wxEVT_LEFT_DOWN, shown.x1 + 20, shown.y1 + 20);
        mouse(wxEVT_LEFT_UP, shown.x1 + 20, shown.y1 + 20);
        ASSERT_EQ(host.getSelectedElement(), element);
        canvas()->updateHandles();
        ASSERT_TRUE(canvas()->getHandle(canvasgeometry::moveHandle).visible);
        const recti handle = canvas()->getHandle(canvasgeometry::moveHandle).rect;
        drag(handle.x1 + 4, handle.y1 + 4, handle.x1 + 4 + across, handle.y1 + 4 + down);
    }
};

// The boxes Chromium lays out in the published page shown in a view width
// pixels wide.
std::map<std::string, chromiumtest::SBox> boxesInChromium(const filetest::TempFolder& folder,
                                                          const std::string& published, int width)
{
    return chromiumtest::boxesInFrame(folder.path(), published, width, 700);
}

void expectAt(const std::map<std::string, chromiumtest::SBox>& boxes, const std::string& id, const recti& expected,
              const char* shownAt)
{
    const auto found = boxes.find(id);
    ASSERT_NE(found, boxes.end()) << shownAt;
    EXPECT_TRUE(chromiumtest::within1px(found->second, expected))
        << shownAt << ": " << text(found->second) << " instead of " << text(expected);
}

// The site published into folder, laid out by Chromium narrowWidth and
// fullWidth pixels wide: element where the canvas showed it at each.
void expectPublishedAsShown(editortest::SitePage& site, const filetest::TempFolder& folder,
                            const WebDocumentNode& element, s32 narrowWidth, const recti& narrow, s32 fullWidth,
                            const recti& full)
{
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.site.get(), folder.wide("site").c_str(), site.page, false, false, nullptr));
    const std::string published = utf8(run->publish());
    ASSERT_FALSE(published.empty());
    const std::string id = utf8(element.getHTMLId());

    const auto atNarrowWidth = boxesInChromium(folder, published, narrowWidth);
    ASSERT_TRUE(atNarrowWidth.contains("window"));
    ASSERT_EQ(atNarrowWidth.at("window").x2, narrowWidth) << "the frame is not as narrow as asked";
    const std::string shownAt = "at " + std::to_string(narrowWidth) + " pixels";
    expectAt(atNarrowWidth, id, narrow, shownAt.c_str());
    expectAt(boxesInChromium(folder, published, fullWidth), id, full, "at full width");
}
} // namespace

TEST_F(BreakpointDrop, AnElementPlacedByABreakpointLandsWhereItIsDroppedAndKeepsItsFullWidthPlace)
{
    // Half the page across and 40 pixels down; below 480 pixels 10 across
    // and 200 down.
    WebDocumentNode* box = site.box(0, 40, 100, 60, green);
    box->setPositionXInPercent(true);
    box->setPositionAxes(50, 40, true, true, nullptr);
    addOverride(*box, 480, EBPVK_POSITION, 10, 200);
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
    ASSERT_NO_FATAL_FAILURE(dragByMoveHandle(box, narrow, 50, 30));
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
    expectPublishedAsShown(site, folder, *box, phoneWidth, dropped, fullWidth, full);
}

// At 414 pixels the arrow keys move the box by the breakpoint's position,
// a pixel a step, and a drop over a container leaves it on the
// page: only the breakpoint's position changes, so at full width the box is
// where it was, and Chromium shows it so at both widths.
TEST_F(BreakpointDrop, KeysAndADropOverAContainerChangeOnlyTheBreakpointsPosition)
{
    WebDocumentNode* container = site.box(20, 320, 300, 150, 0xffe08020);
    WebDocumentNode* box = site.box(0, 40, 100, 60, green);
    box->setPositionXInPercent(true);
    box->setPositionAxes(50, 40, true, true, nullptr);
    const WebBreakPointAttributeValue* position = addOverride(*box, 480, EBPVK_POSITION, 10, 200);
    site.page->setHeadCode(kem::core::stringw(chromiumtest::boxListingScript().c_str()));
    const auto stored = [&]
    {
        return std::to_string(box->getPosition().X) + "," + std::to_string(box->getPosition().Y) +
               ", below 480: " + std::to_string(position->getIntValue()) + "," +
               std::to_string(position->getIntValue2());
    };

    open(900, 600);
    const s32 fullWidth = canvas()->GetClientSize().x;
    const recti full = box->getLayoutRect();
    choosePreset(phonePreset);
    const recti narrow = box->getLayoutRect();
    ASSERT_NE(narrow, full);

    mouse(wxEVT_LEFT_DOWN, narrow.x1 + 20, narrow.y1 + 20);
    mouse(wxEVT_LEFT_UP, narrow.x1 + 20, narrow.y1 + 20);
    ASSERT_EQ(host.getSelectedElement(), box);
    for (int key : {WXK_RIGHT, WXK_RIGHT, WXK_DOWN})
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key;
        event.SetEventObject(canvas());
        canvas()->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(stored(), "50,40, below 480: 12,201");
    canvas()->refreshView(false, false);
    const recti nudged = box->getLayoutRect();
    EXPECT_EQ(text(nudged), text(recti(narrow.x1 + 2, narrow.y1 + 1, narrow.x2 + 2, narrow.y2 + 1)));

    // Dragged so that its corner lands 30 right and 20 down in the
    // container.
    const recti target = container->getLayoutRect();
    ASSERT_NO_FATAL_FAILURE(dragByMoveHandle(box, nudged, target.x1 + 30 - nudged.x1, target.y1 + 20 - nudged.y1));
    EXPECT_EQ(box->getParent(), site.page);
    const recti dropped(target.x1 + 30, target.y1 + 20, target.x1 + 130, target.y1 + 80);
    EXPECT_EQ(text(box->getLayoutRect()), text(dropped));
    EXPECT_EQ(box->getPosition(), kem::core::position2di(50, 40));

    choosePreset(desktopPreset);
    EXPECT_EQ(text(box->getLayoutRect()), text(full));
    filetest::TempFolder folder;
    expectPublishedAsShown(site, folder, *box, phoneWidth, dropped, fullWidth, full);
}

TEST_F(BreakpointDrop, AMoveKeepsTheSizesAndAResizeChangesTheBreakpointsSize)
{
    // A 320 x 200 picture, 160 x 100 below 640 pixels.
    filetest::TempFolder folder;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const std::string picture = folder.path("picture.png");
    ASSERT_TRUE(wxImage(32, 20).SaveFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG));
    auto* image = static_cast<WebDocumentImageNode*>(createElementByType(ElementType::Image, site.page, nullptr));
    image->drop();
    image->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
    image->setPosition(20, 40, nullptr);
    image->setImageNameWithUndo(folder.wide("picture.png"), nullptr);
    image->setSize(320, 200, nullptr);
    const WebBreakPointAttributeValue* size = addOverride(*image, 640, EBPVK_SIZE, 160, 100);
    site.page->setHeadCode(kem::core::stringw(chromiumtest::boxListingScript().c_str()));
    const auto sizes = [&]
    {
        return std::to_string(image->getSize().Width) + "x" + std::to_string(image->getSize().Height) +
               ", below 640: " + std::to_string(size->getIntValue()) + "x" + std::to_string(size->getIntValue2());
    };

    open(900, 600);
    const s32 fullWidth = canvas()->GetClientSize().x;
    ASSERT_GT(fullWidth, 640);
    choosePreset(narrowPhonePreset);
    ASSERT_EQ(view->getPreviewWidthSetting(), narrowPhoneWidth);
    const recti narrow = image->getLayoutRect();
    ASSERT_EQ(narrow.getWidth(), 160);
    ASSERT_EQ(narrow.getHeight(), 100);

    ASSERT_NO_FATAL_FAILURE(dragByMoveHandle(image, narrow, 50, 30));
    const recti moved(narrow.x1 + 50, narrow.y1 + 30, narrow.x2 + 50, narrow.y2 + 30);
    EXPECT_EQ(text(image->getLayoutRect()), text(moved));
    EXPECT_EQ(sizes(), "320x200, below 640: 160x100");

    // Its bottom right corner dragged 40 right and 20 down.
    canvas()->updateHandles();
    const kem::s32 bottomRight = 3;
    ASSERT_TRUE(canvas()->getHandle(bottomRight).visible);
    const recti corner = canvas()->getHandle(bottomRight).rect;
    drag(corner.x1 + 2, corner.y1 + 2, corner.x1 + 42, corner.y1 + 22);
    const recti resized(moved.x1, moved.y1, moved.x2 + 40, moved.y2 + 20);
    EXPECT_EQ(text(image->getLayoutRect()), text(resized));
    EXPECT_EQ(sizes(), "320x200, below 640: 200x120");
    // The resize is one step of its own.
    UndoManager::get(true)->undo();
    canvas()->refreshView(false, false);
    EXPECT_EQ(text(image->getLayoutRect()), text(moved));
    EXPECT_EQ(sizes(), "320x200, below 640: 160x100");
    UndoManager::get(true)->redo();
    canvas()->refreshView(false, false);
    ASSERT_EQ(text(image->getLayoutRect()), text(resized));

    choosePreset(desktopPreset);
    const recti full = image->getLayoutRect();
    EXPECT_EQ(full.getWidth(), 320);
    EXPECT_EQ(full.getHeight(), 200);
    expectPublishedAsShown(site, folder, *image, narrowPhoneWidth, resized, fullWidth, full);
}
} // namespace breakpointdropinchromiumtest

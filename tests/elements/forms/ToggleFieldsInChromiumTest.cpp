// Check boxes and radio buttons drawn on the canvas by the toolkit's renderer
// and shown by Chromium from the published page: the same square, filling
// its box (the largest that fits, centred), in the same colours, checked or
// not.

#include "elements/BrowserProbe.h"
#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/forms/WebDocumentNodeCheckBox.h"
#include "elements/forms/WebDocumentNodeRadioButton.h"
#include "model/PageElementTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace togglefieldsinchromiumtest
{
using kem::s32;

namespace
{
// Fields are created in table order and later paired with their case by index, so fields[i] is the
// node built from toggles[i].
struct SToggle
{
    const char* name;
    bool radio;
    bool checked;
    s32 width;
    s32 height;
};

// The two boxes that are not square cover both directions: 40 x 30 holds a square of 30 with 5
// pixels free left and right, 24 x 36 one of 24 with 6 free above and below.
const SToggle toggles[] = {
    {"a check box", false, false, 20, 20},
    {"a checked check box", false, true, 20, 20},
    {"a radio button", true, false, 20, 20},
    {"a checked radio button", true, true, 20, 20},
    {"a wide check box", false, false, 40, 30},
    {"a tall checked radio button", true, true, 24, 36},
    {"a small checked check box", false, true, 13, 13},
};

// The bounds are inclusive: right and bottom name the last inked column and row, unlike recti,
// whose x2 and y2 the loops below stop before.
struct SBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

std::string text(const SBox& box)
{
    return "[" + std::to_string(box.left) + "," + std::to_string(box.top) + " - " + std::to_string(box.right) + "," +
           std::to_string(box.bottom) + "]";
}

// The pixels of area that are not the white ground: where the field is
// drawn.
SBox inked(const wxImage& picture, const kem::core::recti& area)
{
    // Starts inside out, so the first inked pixel sets all four sides; an area without ink comes
    // back with left greater than right.
    SBox box{area.x2, area.y2, area.x1 - 1, area.y1 - 1};
    // Ground is a channel sum of 735 or more, so white (765) and edge pixels up to 30 below it in
    // sum do not widen the box.
    for (int y = area.y1; y < area.y2; ++y)
        for (int x = area.x1; x < area.x2; ++x)
            if (picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) < 3 * 245)
            {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// High blue alone would also accept white; the low limit on red shuts out the white ground.
bool accentBlue(const wxImage& picture, int x, int y)
{
    return picture.GetBlue(x, y) > 200 && picture.GetRed(x, y) < 80;
}
} // namespace

TEST(ToggleFieldsInBrowser, CheckBoxesAndRadioButtonsFillTheirBoxesOnTheCanvasAsInChromium)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    kem::render::WebRendererWxWidgets& renderer = elementtest::browserTestRenderer();
    ScopedRegistration<kem::render::WebRenderer> global{kem::render::globalRendererSlot, &renderer};
    filetest::TempFolder folder;
    elementtest::SitePage site;
    site.page->setPageSize(800, 600);
    std::vector<WebDocumentNode*> fields;
    s32 x = 20;
    for (const SToggle& toggle : toggles)
    {
        // The cast gives both branches the type WebDocumentNode&; the two field classes alone
        // would offer the conditional no common type.
        WebDocumentNode& field =
            toggle.radio ? static_cast<WebDocumentNode&>(site.add<WebDocumentNodeRadioButton>(ElementType::RadioButton))
                         : site.add<WebDocumentNodeCheckBox>(ElementType::CheckBox);
        field.setPosition(x, 30, nullptr);
        field.setSize(toggle.width, toggle.height, nullptr);
        auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        // Written out before the change, so that reading back restores the field's other
        // attributes as they were and alters just the checked state.
        field.serializeAttributes(attributes.get(), nullptr);
        attributes->setBool("Checked", toggle.checked);
        field.deserializeAttributes(attributes.get(), nullptr);
        fields.push_back(&field);
        // Gaps of 20 leave room for the 4 pixels examined around each box; the last field ends at
        // 297, well inside the 800 wide page.
        x += toggle.width + 20;
    }
    {
        // The layout runs in a target of its own, closed before the canvas's begins; the checks at
        // the end read the rectangles it sets.
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 800, 600);
        site.page->relayout(&renderer, true);
    }
    rendertest::Canvas canvas(800, 600);
    {
        auto target = kem::render::ScopedRenderBegin::onDC(&renderer, canvas.context(), 1.0f, 800, 600, false);
        ASSERT_TRUE(target.isBegun());
        SDrawOptions options;
        for (WebDocumentNode* field : fields)
            field->draw(&renderer, options);
    }
    const wxImage drawn = canvas.finish();

    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.site.get(), folder.wide("site").c_str(), site.page, false, false, nullptr));
    const std::string file = kem::core::wideToUtf8(run->publish()).c_str();
    UndoManager::destroyInstance();
    ASSERT_FALSE(file.empty());
    const std::string shotPath = folder.path("browser.png");
    const chromiumtest::SDomDump dump = chromiumtest::dumpDom(folder.path(), file, folder.path("chromium-errors.txt"),
                                                              800, 600, {"--screenshot=" + shotPath});
    ASSERT_TRUE(dump.exitedCleanly()) << filetest::readText(folder.path("chromium-errors.txt"));
    wxImage shown;
    ASSERT_TRUE(shown.LoadFile(wxString::FromUTF8(shotPath), wxBITMAP_TYPE_PNG));

    for (size_t i = 0; i < fields.size(); ++i)
    {
        const SToggle& toggle = toggles[i];
        SCOPED_TRACE(toggle.name);
        const kem::core::recti box = fields[i]->getLayoutRect();
        ASSERT_EQ(box.getWidth(), toggle.width);
        ASSERT_EQ(box.getHeight(), toggle.height);
        // Ink up to 4 pixels outside the box is seen too, so a field drawn too large or shifted
        // shows up as a wrong bound.
        const kem::core::recti around(box.x1 - 4, box.y1 - 4, box.x2 + 4, box.y2 + 4);
        const SBox inBrowser = inked(shown, around);
        const SBox onCanvas = inked(drawn, around);
        const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
        EXPECT_TRUE(near(onCanvas.left, inBrowser.left) && near(onCanvas.top, inBrowser.top) &&
                    near(onCanvas.right, inBrowser.right) && near(onCanvas.bottom, inBrowser.bottom))
            << "drawn over " << text(onCanvas) << " on the canvas, over " << text(inBrowser) << " in the browser";
        // Inside the square, off the tick: the accent colour where checked.
        const s32 side = std::min(toggle.width, toggle.height);
        // 30% into the centred square: for the 40 x 30 box, side 30, that is 5 + 9 = 14 from the
        // left and 9 from the top.
        const int px = box.x1 + (toggle.width - side) / 2 + side * 3 / 10;
        // A radio button is probed a tenth of its side lower, nearer the middle of its circle: for
        // 24 x 36 that is 6 + 7 + 2 = 15 below the top.
        const int py = box.y1 + (toggle.height - side) / 2 + side * 3 / 10 + (toggle.radio ? side / 10 : 0);
        // Compared with the checked state both ways: an unchecked field that shows the accent
        // colour fails as well.
        EXPECT_EQ(accentBlue(shown, px, py), toggle.checked) << "browser at " << px << "," << py;
        EXPECT_EQ(accentBlue(drawn, px, py), toggle.checked) << "canvas at " << px << "," << py;
    }
    if (HasFailure())
    {
        std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
        drawn.SaveFile(wxString::FromUTF8(QF_TEST_RESULTS_DIR "/toggles-canvas.png"), wxBITMAP_TYPE_PNG);
        shown.SaveFile(wxString::FromUTF8(QF_TEST_RESULTS_DIR "/toggles-chromium.png"), wxBITMAP_TYPE_PNG);
    }
}

} // namespace togglefieldsinchromiumtest

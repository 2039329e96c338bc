// The styled-button chooser: 140 looks in tint order, tinting, the first
// look chosen until a click chooses another, and the look handed out after
// OK detached from the gallery and ready for insertion.

#include "dialogs/ButtonStyleDialog.h"
#include "DialogTestSupport.h"
#include "dialogs/MyWebPagePane.h"
#include "elements/shapes/WebDocumentFlexibleShapeNode.h"
#include "model/element/SBoxShadow.h"
#include "model/page/WebPageKinds.h"
#include "ui/PageEditorTestSupport.h"
#include "ui/widgets/NonFocusingScrollbar.h"

#include <wx/uiaction.h>

namespace buttonstyledialogtest
{
namespace
{
using dialogtest::click;
using dialogtest::showModalAnd;

// Tint 2 keeps the red of 0xc0, lowers green to 0x4f and takes blue to 0, while the alpha of 0x80
// becomes 0xff. Tint 0 is neutral and returns an opaque colour unchanged.
TEST(ButtonTint, MultipliesTheChannelsAndMakesTheColourOpaque)
{
    EXPECT_EQ(ButtonStyleDialog::tintColour(0x80c0c0c0, 2), 0xffc04f00u);
    EXPECT_EQ(ButtonStyleDialog::tintColour(0xff676767, 9), 0xff003b67u);
    EXPECT_EQ(ButtonStyleDialog::tintColour(0xffc0c0c0, 0), 0xffc0c0c0u);
}

// One row per style under the neutral tint: what the look sets.
struct SPresetLook
{
    kem::s32 backgroundMode;
    kem::u32 background;
    kem::u32 gradientBegin;
    kem::s32 borderMode;
    kem::s32 borderWidth;
    kem::u32 borderColour;
    kem::s32 corners;
    kem::s32 radius;
    // The value also says whether a shadow is expected at all: 0 or more means enabled, with this
    // blur.
    kem::s32 shadowBlur; // -1: none
};

TEST(ButtonPresets, TenStylesInFourteenTintsInOrder)
{
    // The presets get this page as their parent, and the array holds plain pointers to them, so
    // the page is kept until the end of the test.
    auto page = kem::RefPtr<WebResponsivePage>::adopt(new WebResponsivePage(nullptr, nullptr));
    kem::core::array<WebDocumentFlexibleShapeNode*> presets;
    // Each call appends the ten styles of one tint, so a look sits at index tint * 10 + style,
    // both counted from 0.
    for (int tint = 0; tint < ButtonStyleDialog::tintCount; ++tint)
        ButtonStyleDialog::addTintedPresets(*page, presets, tint);
    // Fatal, because the checks below index into the array up to 87.
    ASSERT_EQ(presets.size(), 140u);
    // These rows describe indexes 0 to 9 only, the looks made under tint 0, whose colours are
    // therefore the untinted ones.
    const SPresetLook looks[ButtonStyleDialog::styleCount] = {
        {1, 0xffc0c0c0, 0xffffffff, 0, 2, 0xff595959, 1, 5, 10},
        {1, 0xffc0c0c0, 0xffffffff, 0, 2, 0xff595959, 0, 9, 4},
        {1, 0xffc0c0c0, 0xffffffff, 1, 0, 0xff404040, 1, 15, -1},
        {1, 0xffc0c0c0, 0xffffffff, 1, 4, 0xff404040, 1, 10, -1},
        {4, 0xffa9a9bc, 0xffffffff, 1, 2, 0xff595959, 1, 9, -1},
        {1, 0xff808080, 0xffffffff, 0, 2, 0xff595959, 1, 5, -1},
        {1, 0xffc0c0c0, 0xffffffff, 1, 2, 0xff595959, 0, 9, -1},
        {3, 0xff676767, 0xffbdbdbd, 1, 2, 0xff242424, 0, 9, -1},
        {3, 0xff676767, 0xffbdbdbd, 1, 2, 0xff242424, 2, 9, -1},
        {1, 0xffc0c0c0, 0xffffffff, 0, 2, 0xff595959, 1, 9, -1},
    };
    for (int style = 0; style < ButtonStyleDialog::styleCount; ++style)
    {
        // Failure messages count the styles from 1, as the comments here do, so style 8 is index
        // 7.
        SCOPED_TRACE(style + 1);
        const WebDocumentFlexibleShapeNode& preset = *presets[static_cast<kem::u32>(style)];
        const SPresetLook& look = looks[style];
        EXPECT_EQ(preset.getType(), ElementType::FlexibleShape);
        EXPECT_EQ(preset.getParent(), page.get());
        EXPECT_EQ(preset.getBackgroundMode(), look.backgroundMode);
        EXPECT_EQ(preset.getBackgroundColor(), look.background);
        EXPECT_EQ(preset.getGradientBegin(), look.gradientBegin);
        EXPECT_EQ(preset.getBorderMode(), look.borderMode);
        EXPECT_EQ(preset.getBorderWidth(), look.borderWidth);
        EXPECT_EQ(preset.getBorderColor(), look.borderColour);
        EXPECT_EQ(preset.getCorners(), look.corners);
        EXPECT_EQ(preset.getBorderRadius(), look.radius);
        EXPECT_EQ(preset.getBoxShadow().enabled, look.shadowBlur >= 0);
        // Where there is a shadow, only its blur differs from look to look; colour, offsets and
        // the last value are the same.
        if (look.shadowBlur >= 0)
        {
            EXPECT_EQ(preset.getBoxShadow(), (SBoxShadow{true, 0xc8000000, 7, 7, look.shadowBlur, -5}));
        }
    }
    // The ninth style is the one with corners value 2. It carries a radius for each corner, 15 for
    // the first and last and 0 for the two between, although its common radius still reads 9.
    const kem::s32* radii = presets[8]->getCornerRadii();
    EXPECT_EQ(std::vector<kem::s32>(radii, radii + 4), (std::vector<kem::s32>{15, 0, 0, 15}));
    // The later tints colour what is marked: style 8 of the cyan tint.
    EXPECT_EQ(presets[8 * 10 + 7]->getGradientBegin(), ButtonStyleDialog::tintColour(0xffbdbdbd, 8));
    // Index 8 * 10 + 7 = 87 is tint 8, style 7, both counted from 0. The expected colours are the
    // untinted ones of row 7 passed through tintColour.
    EXPECT_EQ(presets[8 * 10 + 7]->getBorderColor(), ButtonStyleDialog::tintColour(0xff242424, 8));
    // Not every colour follows the tint: the third style keeps its border colour of 0xff404040
    // even under tint 8.
    EXPECT_EQ(presets[8 * 10 + 2]->getBorderColor(), 0xff404040u);
}

// The gallery is drawn and laid out by the program's renderer.
class ButtonChooser : public dialogtest::GuiTest
{
protected:
    // Declared before the registration that takes its address. Members are destroyed in reverse
    // order, so the renderer outlives its entry in the global slot.
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    ScopedRegistration<kem::render::WebRenderer> registeredRenderer{kem::render::globalRendererSlot, &renderer};
};

// Checks that the dialog fills its own gallery in the same index order as the test of the presets
// alone, and that it adds what the gallery needs: a fixed width and a place in the text flow.
TEST_F(ButtonChooser, HoldsTenStylesInEachOfFourteenTintsTheFirstChosen)
{
    ButtonStyleDialog dialog(nullptr);
    const auto& presets = dialog.getPresets();
    ASSERT_EQ(presets.size(), 140u);
    // Tint 3, style 1: the grey of style 1 under the orange tint.
    EXPECT_EQ(presets[20]->getBackgroundColor(), 0xffc04f00u);
    // Looks 20 and 21 are the first two styles of the third tint, the two styles that have a
    // shadow.
    EXPECT_TRUE(presets[20]->getBoxShadow().enabled);
    EXPECT_EQ(presets[21]->getBoxShadow().blur, 4);
    // Style 5 keeps the styled-button background and tints its colours.
    EXPECT_EQ(presets[4]->getBackgroundMode(), 4);
    // Index 14 is the fifth style again, now under tint 1, so its border is the neutral 0xff595959
    // tinted once.
    EXPECT_EQ(presets[14]->getBorderColor(), ButtonStyleDialog::tintColour(0xff595959, 1));
    for (const WebDocumentFlexibleShapeNode* preset : presets)
    {
        EXPECT_EQ(preset->getSize().Width, 101);
        EXPECT_EQ(preset->getPositionType(), WebDocumentNode::EPT_IN_TEXT_FLOW);
    }
    // A choice exists before any click, so OK pressed at once has a look to hand out.
    EXPECT_EQ(dialog.getChosenPreset(), presets[0]);
    EXPECT_EQ(presets[0]->getParent(), dialog.getPreviewDocument());
}

// The gallery reads in the order of the looks, row by row: the first look
// at the top left, not at the end.
TEST_F(ButtonChooser, TheGalleryShowsTheLooksInTheirOrderRowByRow)
{
    ButtonStyleDialog dialog(nullptr);
    dialog.Show();
    // Layout rectangles are read below, so the dialog has to be shown and its pending events
    // handled first.
    editortest::settle();
    const auto& presets = dialog.getPresets();
    ASSERT_EQ(presets.size(), 140u);
    // The document may hold other elements as well, so only the shapes are collected. Comparing
    // pointers then proves that child order and preset order agree.
    std::vector<const WebHierarchicalElement*> children;
    for (const WebHierarchicalElement* child : dialog.getPreviewDocument()->getChildren())
        if (child->isOfType(ElementType::FlexibleShape))
            children.push_back(child);
    EXPECT_EQ(children, std::vector<const WebHierarchicalElement*>(presets.begin(), presets.end()));
    for (kem::u32 i = 1; i < presets.size(); ++i)
    {
        const kem::core::recti before = presets[i - 1]->getLayoutRect();
        const kem::core::recti now = presets[i]->getLayoutRect();
        // A neighbour in the same row has an equal top and a larger left edge. The first look of a
        // new row has a larger top and a smaller left edge, so looks laid out backwards meet
        // neither condition.
        const bool sameRow = now.y1 == before.y1 && now.x1 > before.x1;
        const bool nextRow = now.y1 > before.y1 && now.x1 < before.x1;
        EXPECT_TRUE(sameRow || nextRow) << "look " << i << " at " << now.x1 << "," << now.y1 << " after " << before.x1
                                        << "," << before.y1;
    }
    dialog.Hide();
}

TEST_F(ButtonChooser, AClickChoosesALookAndOkHandsItOutDetachedWithoutMargin)
{
    // Declared outside the inner block so that the look is still held when the dialog is
    // destroyed, which is the state the checks below are about.
    kem::RefPtr<WebDocumentFlexibleShapeNode> chosen;
    {
        ButtonStyleDialog dialog(nullptr);
        // The modal call does not return until the dialog ends, so the click on the look and the
        // click on OK both happen inside the callback.
        const int result = showModalAnd(dialog,
                                        [&]
                                        {
                                            editortest::settle();
                                            // The third look of the first row, clicked with the mouse.
                                            WebDocumentFlexibleShapeNode* third = dialog.getPresets()[2];
                                            // The rectangle comes from the page layout and no
                                            // scroll offset is added to it, so this works only
                                            // while the gallery is at its top, where the third
                                            // look is in view.
                                            const kem::core::recti r = third->getLayoutRect();
                                            const double scale = dialog.getPane()->GetDPIScaleFactor();
                                            // The centre is multiplied by the display scale to get
                                            // window pixels: at a scale of 1.5, a centre at 100
                                            // becomes 150.
                                            const wxPoint inside((r.x1 + r.x2) / 2 * scale, (r.y1 + r.y2) / 2 * scale);
                                            wxUIActionSimulator mouse;
                                            // The simulator moves the real pointer, which needs
                                            // screen coordinates rather than those of the pane.
                                            mouse.MouseMove(dialog.getPane()->ClientToScreen(inside));
                                            mouse.MouseClick();
                                            // The simulated click arrives through the event queue,
                                            // so the choice can be read only after the queue has
                                            // been worked off.
                                            editortest::settle();
                                            EXPECT_EQ(dialog.getChosenPreset(), third);
                                            click(dialog, wxID_OK);
                                        });
        ASSERT_EQ(result, wxID_OK);
        // Takes a share of the look before the dialog goes out of scope at the end of this block.
        chosen = kem::RefPtr<WebDocumentFlexibleShapeNode>::share(dialog.getChosenPreset());
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->getParent(), nullptr);
    // In the gallery the look stood in the text flow; once handed out it is freely positioned.
    EXPECT_EQ(chosen->getPositionType(), WebDocumentNode::EPT_FREE);
    const kem::s32* margin = chosen->getMargin();
    EXPECT_EQ(std::vector<kem::s32>(margin, margin + 4), (std::vector<kem::s32>{0, 0, 0, 0}));
    // Corners 1 and border width 0 are the values of the third preset row, so the clicked look was
    // handed out and not the first, whose border width is 2.
    EXPECT_EQ(chosen->getCorners(), 1);
    EXPECT_EQ(chosen->getBorderWidth(), 0);
}

TEST_F(ButtonChooser, TheWheelScrollsByTwentyPixelsWithinTheRange)
{
    ButtonStyleDialog dialog(nullptr);
    dialog.Show();
    editortest::settle();
    NonFocusingScrollbar* bar = dialog.getScrollBar();
    // Without a range larger than the thumb there is nothing to scroll, and the position would
    // stay 0 whatever the wheel does.
    ASSERT_GT(bar->GetRange(), bar->GetThumbSize());
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // A negative rotation turns the wheel towards the user, which scrolls down; 120 is one usual
    // notch.
    wheel.m_wheelRotation = -120;
    dialog.GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(bar->GetThumbPosition(), 20);
    wheel.m_wheelRotation = 120;
    // Three notches up from 20 would lead to -40, so ending at 0 shows that the position is held
    // at the start of the range.
    for (int i = 0; i < 3; ++i)
        dialog.GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(bar->GetThumbPosition(), 0);
    dialog.Hide();
}
} // namespace

} // namespace buttonstyledialogtest

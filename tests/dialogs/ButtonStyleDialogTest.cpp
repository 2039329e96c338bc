// The styled-button chooser: 140 looks in tint order, tinting, the first
// look chosen until a click chooses another, and the look handed out after
// OK detached from the gallery and ready for insertion.

#include "dialogs/ButtonStyleDialog.h"
#include "DialogTestSupport.h"
#include "dialogs/MyWebPagePane.h"
#include "elements/WebDocumentFlexibleShapeNode.h"
#include "model/element/SBoxShadow.h"
#include "ui/PageEditorTestSupport.h"
#include "ui/widgets/NonFocusingScrollbar.h"

#include <wx/uiaction.h>

namespace
{
using dialogtest::click;
using dialogtest::showModalAnd;

TEST(ButtonTint, MultipliesTheChannelsAndMakesTheColourOpaque)
{
    EXPECT_EQ(ButtonStyleDialog::tintColour(0x80c0c0c0, 2), 0xffc04f00u);
    EXPECT_EQ(ButtonStyleDialog::tintColour(0xff676767, 9), 0xff003b67u);
    EXPECT_EQ(ButtonStyleDialog::tintColour(0xffc0c0c0, 0), 0xffc0c0c0u);
}

// The gallery is drawn and laid out by the program's renderer.
class ButtonChooser : public dialogtest::GuiTest
{
protected:
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    ScopedRegistration<kem::render::WebRenderer> registeredRenderer{kem::render::globalRendererSlot, &renderer};
};

TEST_F(ButtonChooser, HoldsTenStylesInEachOfFourteenTintsTheFirstChosen)
{
    ButtonStyleDialog dialog(nullptr);
    const auto& presets = dialog.getPresets();
    ASSERT_EQ(presets.size(), 140u);
    // Tint 3, style 1: the grey of style 1 under the orange tint.
    EXPECT_EQ(presets[20]->getBackgroundColor(), 0xffc04f00u);
    EXPECT_TRUE(presets[20]->getBoxShadow().enabled);
    EXPECT_EQ(presets[21]->getBoxShadow().blur, 4);
    // Style 5 keeps the styled-button background and tints its colours.
    EXPECT_EQ(presets[4]->getBackgroundMode(), 4);
    EXPECT_EQ(presets[14]->getBorderColor(), ButtonStyleDialog::tintColour(0xff595959, 1));
    for (const WebDocumentFlexibleShapeNode* preset : presets)
    {
        EXPECT_EQ(preset->getSize().Width, 101);
        EXPECT_EQ(preset->getPositionType(), WebDocumentNode::EPT_IN_TEXT_FLOW);
    }
    EXPECT_EQ(dialog.getChosenPreset(), presets[0]);
    EXPECT_EQ(dialog.getPreviewDocument(), presets[0]);
}

TEST_F(ButtonChooser, AClickChoosesALookAndOkHandsItOutDetachedWithoutMargin)
{
    kem::RefPtr<WebDocumentFlexibleShapeNode> chosen;
    {
        ButtonStyleDialog dialog(nullptr);
        const int result = showModalAnd(dialog,
                                        [&]
                                        {
                                            editortest::settle();
                                            // The third look of the first row, clicked with the mouse.
                                            WebDocumentFlexibleShapeNode* third = dialog.getPresets()[2];
                                            const kem::core::recti r = third->getLayoutRect();
                                            const double scale = dialog.getPane()->GetDPIScaleFactor();
                                            const wxPoint inside((r.x1 + r.x2) / 2 * scale, (r.y1 + r.y2) / 2 * scale);
                                            wxUIActionSimulator mouse;
                                            mouse.MouseMove(dialog.getPane()->ClientToScreen(inside));
                                            mouse.MouseClick();
                                            editortest::settle();
                                            EXPECT_EQ(dialog.getChosenPreset(), third);
                                            click(dialog, wxID_OK);
                                        });
        ASSERT_EQ(result, wxID_OK);
        chosen = kem::RefPtr<WebDocumentFlexibleShapeNode>::share(dialog.getChosenPreset());
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->getParent(), nullptr);
    EXPECT_EQ(chosen->getPositionType(), WebDocumentNode::EPT_FREE);
    EXPECT_EQ(chosen->getCorners(), 1);
    EXPECT_EQ(chosen->getBorderWidth(), 0);
}

TEST_F(ButtonChooser, TheWheelScrollsByTwentyPixelsWithinTheRange)
{
    ButtonStyleDialog dialog(nullptr);
    dialog.Show();
    editortest::settle();
    NonFocusingScrollbar* bar = dialog.getScrollBar();
    ASSERT_GT(bar->GetRange(), bar->GetThumbSize());
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    dialog.GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(bar->GetThumbPosition(), 20);
    wheel.m_wheelRotation = 120;
    for (int i = 0; i < 3; ++i)
        dialog.GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(bar->GetThumbPosition(), 0);
    dialog.Hide();
}
} // namespace

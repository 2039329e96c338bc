/*
 * Builds a gallery of ready-made button looks as real shape nodes on a private page, so the page
 * renderer draws them as it would on a site. The constructor fills the page tint by tint through
 * addTintedPresets, moves the looks into the text flow, lays the page out once and only then
 * creates the scroll bar and the pane that show it. Scrolling only moves the thumb and repaints
 * the pane. The page owns the looks until onOk takes the chosen one out into a counted reference,
 * which getChosenPreset answers from then on.
 */
#include "dialogs/ButtonStyleDialog.h"

#include "core/text/UiTexts.h"
#include "dialogs/DialogIds.h"
#include "dialogs/MyWebPagePane.h"
#include "dialogs/RememberedSize.h"
#include "elements/shapes/WebDocumentFlexibleShapeNode.h"
#include "model/element/SBoxShadow.h"
#include "model/page/WebPageKinds.h"
#include "render/ScopedRenderTarget.h"
#include "render/WebRenderer.h"
#include "render/wx/WxText.h"
#include "ui/widgets/DialogLayout.h"
#include "ui/widgets/NonFocusingScrollbar.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>

using kem::s32;
using kem::u32;

namespace
{
// One record for all instances: the constructor restores from it and the destructor writes back,
// so the next dialog opens at the last size.
RememberedSize buttonStyleSize;

constexpr s32 presetMargin = 3;
constexpr s32 wheelStep = 20;

// The hue of each tint: factors for red, green and blue.
constexpr float tints[ButtonStyleDialog::tintCount][3] = {
    {1.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 0.0f},
    {1.0f, 0.4156863f, 0.0f},
    {1.0f, 0.8470589f, 0.0f},
    {0.7137255f, 1.0f, 0.0f},
    {0.29803923f, 1.0f, 0.0f},
    {0.0f, 1.0f, 0.12941177f},
    {0.0f, 1.0f, 0.5647059f},
    {0.0f, 1.0f, 1.0f},
    {0.0f, 0.5803922f, 1.0f},
    {0.0f, 0.14901961f, 1.0f},
    {0.28235295f, 0.0f, 1.0f},
    {0.69803923f, 0.0f, 1.0f},
    {1.0f, 0.0f, 0.86274517f},
};

// These values go unchanged to setCorners, so they must keep matching the node's own numbering.
enum ECorners : s32
{
    Angular = 0,
    Round = 1,
    PerCorner = 2,
};

// One style of the table: what it sets beyond the styled button's
// defaults. A zero colour means the default is kept (tinted where marked).
struct SStyle
{
    s32 backgroundMode;
    u32 background;
    // Zero in the rows whose background mode is not 3; the node's own gradient start is then left
    // alone. This is the one colour that is tested for zero.
    u32 gradientBegin;
    s32 borderMode;
    s32 borderWidth;
    u32 borderColour;
    // False applies borderColour as it stands in every tint, so those looks keep a grey border.
    bool tintBorder;
    s32 corners;
    // Read only when corners is Round; PerCorner takes fixed radii in addTintedPresets.
    s32 radius;
    s32 shadowBlur; // -1: no shadow
};

// The row order is the gallery order within a tint: look number n is style n % 10 in tint n / 10,
// so look 23 is row 3 in tint 2. A row too few would compile and be filled with zeros, and its
// blur of 0 would count as a shadow.
constexpr SStyle styles[ButtonStyleDialog::styleCount] = {
    {1, 0xffc0c0c0, 0, 0, 2, 0xff595959, false, Round, 5, 10},
    {1, 0xffc0c0c0, 0, 0, 2, 0xff595959, false, Angular, 0, 4},
    {1, 0xffc0c0c0, 0, 1, 0, 0xff404040, false, Round, 15, -1},
    {1, 0xffc0c0c0, 0, 1, 4, 0xff404040, false, Round, 10, -1},
    {4, 0xffa9a9bc, 0, 1, 2, 0xff595959, true, Round, 9, -1},
    {1, 0xff808080, 0, 0, 2, 0xff595959, false, Round, 5, -1},
    {1, 0xffc0c0c0, 0, 1, 2, 0xff595959, true, Angular, 0, -1},
    {3, 0xff676767, 0xffbdbdbd, 1, 2, 0xff242424, true, Angular, 0, -1},
    {3, 0xff676767, 0xffbdbdbd, 1, 2, 0xff242424, true, PerCorner, 0, -1},
    {1, 0xffc0c0c0, 0, 0, 2, 0xff595959, false, Round, 9, -1},
};

void setMargin(WebDocumentFlexibleShapeNode& preset, s32 margin)
{
    const s32 margins[4] = {margin, margin, margin, margin};
    preset.setMargin(margins, nullptr);
}
} // namespace

// Example: 0xffc0c0c0 in tint 2 keeps red at 192, turns green into 192 * 0.4156863 = 79.8, cut to
// 79, and blue into 0, which gives 0xffc04f00. The alpha of the input is ignored.
u32 ButtonStyleDialog::tintColour(u32 colour, int tint)
{
    // A tint outside the table is clamped to the nearest row instead of reading past the array.
    const float* factors = tints[std::clamp(tint, 0, tintCount - 1)];
    u32 result = 0xff000000;
    for (int channel = 0; channel < 3; ++channel)
    {
        // Red sits at bit 16, green at 8 and blue at 0, in step with the factor order of the tints
        // table.
        const int shift = 16 - 8 * channel;
        const float value = static_cast<float>((colour >> shift) & 0xff) * factors[channel];
        result |= static_cast<u32>(std::clamp(static_cast<int>(std::trunc(value)), 0, 255)) << shift;
    }
    return result;
}

// Appends to presets without clearing it, so the constructor can call this once per tint and get
// one running list.
void ButtonStyleDialog::addTintedPresets(WebResponsivePage& page,
                                         kem::core::array<WebDocumentFlexibleShapeNode*>& presets, int tint)
{
    for (const SStyle& style : styles)
    {
        auto* preset = new WebDocumentFlexibleShapeNode(&page, nullptr);
        // The looks start out placed freely; the constructor switches each to the text flow after
        // anchoring it.
        preset->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
        preset->setBackgroundMode(style.backgroundMode, nullptr);
        preset->setBackgroundColor(tintColour(style.background, tint), nullptr);
        if (style.gradientBegin)
            preset->setGradientBegin(tintColour(style.gradientBegin, tint), nullptr);
        preset->setBorderMode(style.borderMode, nullptr);
        preset->setBorderWidth(style.borderWidth, nullptr);
        preset->setBorderColor(style.tintBorder ? tintColour(style.borderColour, tint) : style.borderColour, nullptr);
        preset->setCorners(style.corners, nullptr);
        if (style.corners == Round)
            preset->setBorderRadius(style.radius, nullptr);
        else if (style.corners == PerCorner)
            preset->setCornerRadii(15, 0, 0, 15);
        // A blur of 0 still makes a shadow; only a negative value means none.
        if (style.shadowBlur >= 0)
        {
            SBoxShadow shadow;
            shadow.enabled = true;
            shadow.color = 0xc8000000;
            shadow.offsetX = 7;
            shadow.offsetY = 7;
            shadow.blur = style.shadowBlur;
            shadow.spread = -5;
            preset->setBoxShadow(shadow, nullptr);
        }
        // Gives up the reference from new. The page keeps the look alive from here on, and the
        // pointer stored in presets is not counted.
        preset->drop();
        presets.push_back(preset);
    }
}

ButtonStyleDialog::ButtonStyleDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, kem::render::toWx(kem::texts::sToolNameShapeWeb20), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      previewDocument(kem::RefPtr<WebResponsivePage>::adopt(new WebResponsivePage(nullptr, nullptr)))
{
    // The page takes the system's button face colour so that the gallery blends into the dialog.
    // The alpha bits are set by hand: a face of 240, 240, 240 becomes 0xfff0f0f0.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    previewDocument->setBackgroundColor(0xff000000 | (static_cast<u32>(face.Red()) << 16) |
                                            (static_cast<u32>(face.Green()) << 8) | face.Blue(),
                                        nullptr);
    previewDocument->setPadding(5, 5, 5, 5, nullptr);
    for (int tint = 0; tint < tintCount; ++tint)
        addTintedPresets(*previewDocument, presets, tint);
    s32 anchor = 0;
    for (WebDocumentFlexibleShapeNode* preset : presets)
    {
        // Anchored one after another in the page's text, which wraps them
        // into rows as wide as the gallery. The page's text length leaves out
        // the look inserted last, which only then joins the flow: anchored
        // there, each look went in before it and the first ended up last.
        previewDocument->insertChildAt(preset, anchor++, nullptr);
        preset->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
        setMargin(*preset, presetMargin);
        preset->setSize(101, 30, nullptr);
    }
    // The first layout is done before the pane exists, so it borrows a screen device context, with
    // a target as large as the pane's minimum size. Without a renderer, or when the target does
    // not attach, this step is skipped.
    if (kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer())
    {
        wxScreenDC screen;
        kem::render::ScopedRenderTarget target(renderer, &screen, 1.0f, static_cast<float>(GetDPIScaleFactor()), 440,
                                               200);
        if (target.isAttached())
            previewDocument->relayout(renderer, true);
    }

    // Created before the pane, whose constructor takes it.
    scrollBar = new NonFocusingScrollbar(this, wxSB_VERTICAL);
    pane = new MyWebPagePane(this, previewDocument.get(), scrollBar);
    pane->SetMinSize(FromDIP(wxSize(440, 200)));
    pane->setChosenPreset(presets.empty() ? nullptr : presets[0]);

    auto* galleryRow = new wxBoxSizer(wxHORIZONTAL);
    galleryRow->Add(pane, 1, wxEXPAND);
    galleryRow->Add(scrollBar, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(galleryRow, 1, wxEXPAND | wxALL, dialogBorder);
    addButtonRow(*top, createButtonRow(*this));
    SetSizer(top);
    SetMinClientSize(top->GetMinSize());
    SetClientSize(top->GetMinSize());
    // Comes after the default size is set, so that a remembered size wins, and before centring,
    // which needs the final size.
    buttonStyleSize.restore(*this);
    CentreOnParent(wxBOTH);

    Bind(wxEVT_BUTTON, &ButtonStyleDialog::onOk, this, dialogid::ok);
    Bind(wxEVT_MOUSEWHEEL, &ButtonStyleDialog::onWheel, this);
    // The pane covers most of the dialog, so it gets the handler too. onWheel does not skip the
    // event, so one turn of the wheel over the pane scrolls once.
    pane->Bind(wxEVT_MOUSEWHEEL, &ButtonStyleDialog::onWheel, this);
    for (const wxEventTypeTag<wxScrollEvent>& scrolled : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                                       wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                                       wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
        scrollBar->Bind(scrolled,
                        [this](wxScrollEvent& event)
                        {
                            // Lets the scroll bar's own handling go on as well.
                            event.Skip();
                            pane->Refresh(false);
                        });
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             if (pane)
                 pane->Refresh(false);
             event.Skip();
         });
}

ButtonStyleDialog::~ButtonStyleDialog()
{
    buttonStyleSize.keep(*this);
}

WebDocumentFlexibleShapeNode* ButtonStyleDialog::getChosenPreset() const
{
    if (detached)
        return detached.get();
    // The cast relies on the pane choosing only among the looks made by addTintedPresets.
    return static_cast<WebDocumentFlexibleShapeNode*>(pane->getChosenPreset());
}

// Order matters here: the reference is taken before removeFromParent, because the page may hold
// the last one, and the pane's choice is cleared so that it does not point to a look that left the
// page. With detached already set, a second OK changes nothing.
void ButtonStyleDialog::onOk(wxCommandEvent& event)
{
    if (WebDocumentFlexibleShapeNode* chosen = getChosenPreset(); chosen && !detached)
    {
        setMargin(*chosen, 0);
        chosen->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
        detached = kem::RefPtr<WebDocumentFlexibleShapeNode>::share(chosen);
        chosen->removeFromParent(nullptr);
        pane->setChosenPreset(nullptr);
    }
    // Passes the event on to the toolkit's OK handling, which closes the dialog.
    event.Skip();
}

void ButtonStyleDialog::onWheel(wxMouseEvent& event)
{
    // The largest thumb position is the range less the thumb: 500 with a thumb of 200 gives
    // 0..300, and a step down from 290 stops at 300. The max keeps the clamp's bounds in order
    // when everything fits.
    const int range = std::max(0, scrollBar->GetRange() - scrollBar->GetThumbSize());
    const int step = event.GetWheelRotation() > 0 ? -wheelStep : wheelStep;
    scrollBar->SetThumbPosition(std::clamp(scrollBar->GetThumbPosition() + step, 0, range));
    // Setting the thumb from code sends no scroll event, so the repaint is asked for here.
    pane->Refresh(true);
}

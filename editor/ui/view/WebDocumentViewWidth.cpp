// The device-width bar of a responsive page: the preset list, the width
// entry and the slider, and the width the canvas lays the page out at.

#include "render/wx/WxText.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <wx/combobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

using kem::s32;

namespace
{
// Stands in, in device-independent pixels, while there is no canvas or it reports no width yet.
constexpr s32 fallbackWidth = 640;
} // namespace

// The names go into the combo in the order of presets, so a combo index is also an index into
// presets; onPresetSelected relies on that. The names are copied here once, so presets has to be
// filled before this call.
void WebDocumentView::createWidthBar(wxSizer* row)
{
    wxArrayString names;
    for (kem::u32 i = 0; i < presets.size(); ++i)
        names.Add(kem::render::toWx(presets[i].name));
    presetCombo = new wxComboBox(this, presetComboId, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(150, 22)),
                                 names, wxCB_READONLY, wxDefaultValidator, "comboBox");
    presetCombo->SetSelection(0);
    widthText = new wxTextCtrl(this, widthTextId, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(40), -1), 0,
                               wxDefaultValidator, "text");
    widthText->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    widthSlider = new wxSlider(this, widthSliderId, 0, 0, 100, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL,
                               wxDefaultValidator, "slider");
    row->Add(presetCombo, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(widthText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    // Proportion 1 gives the slider the width that the combo and the entry leave over.
    row->Add(widthSlider, 1, wxEXPAND | wxLEFT, 10);
}

s32 WebDocumentView::canvasWidthInDip() const
{
    return editor ? ToDIP(editor->GetClientSize().x) : 0;
}

// A previewWidth of -1 means that no width is fixed and the page follows the canvas. A stored 375
// answers 375; -1 answers 900 on a canvas 900 wide, and 640 while the canvas still reports 0.
s32 WebDocumentView::getPreviewWidth() const
{
    if (!editor)
        return fallbackWidth;
    if (previewWidth != -1)
        return previewWidth;
    const s32 width = canvasWidthInDip();
    return width > 0 ? width : fallbackWidth;
}

void WebDocumentView::setPreviewWidth(const SPreDefinedDeviceSizes& preset)
{
    previewWidth = preset.cssWidth;
    updateWidthControls(true, true, true);
    if (editor)
        editor->refreshView(false, false);
}

// Brings the controls in line with previewWidth. The flags let a handler leave out the control the
// user is working in, such as the entry during typing.
void WebDocumentView::updateWidthControls(bool updateSlider, bool updateText, bool updatePresetList)
{
    if (!editor)
        return;
    const s32 full = canvasWidthInDip();
    const s32 shown = previewWidth != -1 ? previewWidth : (full > 0 ? full : fallbackWidth);
    if (updateSlider && widthSlider)
    {
        // The thumb stands about above the right edge of the page laid out
        // at the shown width.
        const SWidthSliderSetting setting = widthSliderSetting(widthSlider->GetPosition().x, full, shown);
        // The range comes first, because the slider holds its value within the range it has at
        // that moment.
        widthSlider->SetRange(setting.minimum, setting.maximum);
        widthSlider->SetValue(setting.value);
    }
    if (updateText && widthText)
    {
        // While the flag is down onWidthText returns at once, so a number written here is not
        // taken for one the user typed.
        acceptWidthText = false;
        widthText->ChangeValue(wxString::Format("%d", shown));
        acceptWidthText = true;
    }
    // Looked up by previewWidth rather than by shown, so that -1 stays distinct from a fixed width
    // that happens to equal the canvas.
    if (updatePresetList && presetCombo)
        presetCombo->SetSelection(presetIndexForWidth(presets, previewWidth));
}

void WebDocumentView::onPresetSelected(wxCommandEvent& event)
{
    const int index = event.GetSelection();
    if (index < 0 || static_cast<kem::u32>(index) >= presets.size())
        return;
    // The combo already shows the choice, hence the false for the preset list below.
    previewWidth = presets[static_cast<kem::u32>(index)].cssWidth;
    updateWidthControls(true, true, false);
    if (editor)
        editor->refreshView(false, false);
}

void WebDocumentView::onWidthText(wxCommandEvent&)
{
    if (!acceptWidthText || !widthText)
        return;
    const s32 width = parseWidthText(kem::render::fromWx(widthText->GetValue()));
    // A refused number leaves the previous width in force and the typed text as it stands.
    if (!isAcceptedTypedWidth(width))
        return;
    previewWidth = width;
    // The entry is left out: rewriting it here would disturb the user's typing.
    updateWidthControls(true, false, true);
    if (editor)
        editor->refreshView(false, false);
}

void WebDocumentView::onWidthSlider(wxCommandEvent&)
{
    if (!widthSlider)
        return;
    const s32 value = widthSlider->GetValue();
    // The right end of the slider stands for "follow the canvas", not for a fixed width: with a
    // maximum of 900, 899 is stored as it is but 900 becomes -1.
    previewWidth = value == widthSlider->GetMax() ? -1 : value;
    updateWidthControls(true, true, true);
    if (editor)
        editor->refreshView(false, true);
}

void WebDocumentView::onSize(wxSizeEvent& event)
{
    // The canvas's new width is known only once the view is laid out at its
    // new size; before, it would read the width the window had.
    Layout();
    const s32 width = canvasWidthInDip();
    // A fixed width is cut to a canvas that has become narrower: 768 on a canvas of 600 becomes
    // 600, and stays 600 when the window grows again. -1 is left alone, and so is the width while
    // the canvas reports 0.
    if (previewWidth != -1 && widthSlider && width > 0 && width < previewWidth)
        previewWidth = width;
    updateWidthControls(true, true, true);
    event.Skip();
}

#include "ui/view/WebDocumentView.h"

#include "core/text/UiTexts.h"
#include "model/page/Diagram.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WxText.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/shell/NamedBitmaps.h"
#include "ui/widgets/NonFocusingScrollbar.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/colour/FloatColorSelectionTransientWindow.h"
#include "ui/view/TextToolbarRules.h"

#include <wx/bmpcbox.h>
#include <wx/combobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

using kem::s32;

wxIMPLEMENT_ABSTRACT_CLASS(WebDocumentView, wxPanel);

wxBEGIN_EVENT_TABLE(WebDocumentView, wxPanel)
    EVT_SCROLL(WebDocumentView::onScroll)
    EVT_COMBOBOX(WebDocumentView::positionComboId, WebDocumentView::onPositionModeSelected)
    EVT_SIZE(WebDocumentView::onSize)
    EVT_SLIDER(WebDocumentView::widthSliderId, WebDocumentView::onWidthSlider)
    EVT_TEXT(WebDocumentView::widthTextId, WebDocumentView::onWidthText)
    EVT_COMBOBOX(WebDocumentView::presetComboId, WebDocumentView::onPresetSelected)
    EVT_TOOL_RANGE(texttoolbar::alignLeftToolId, texttoolbar::underlineToolId, WebDocumentView::onTextTool)
    EVT_TOOL_RANGE(texttoolbar::bulletListToolId, texttoolbar::outdentToolId, WebDocumentView::onListTool)
    EVT_TOOL(texttoolbar::hyperlinkToolId, WebDocumentView::onHyperlinkTool)
    EVT_MENU(texttoolbar::hyperlinkToolId, WebDocumentView::onHyperlinkTool)
    EVT_TOOL(texttoolbar::textShadowToolId, WebDocumentView::onTextShadowTool)
    EVT_TOOL(texttoolbar::boxShadowToolId, WebDocumentView::onBoxShadowTool)
    EVT_TOOL(texttoolbar::invisibleCharactersToolId, WebDocumentView::onInvisibleCharactersTool)
    EVT_COMBOBOX(texttoolbar::sizeComboId, WebDocumentView::onFontSize)
    EVT_TEXT_ENTER(texttoolbar::sizeComboId, WebDocumentView::onFontSize)
    EVT_COMBOBOX(texttoolbar::familyComboId, WebDocumentView::onFontFamily)
    EVT_TEXT_ENTER(texttoolbar::familyComboId, WebDocumentView::onFontFamily)
    EVT_COMBOBOX_DROPDOWN(texttoolbar::familyComboId, WebDocumentView::onFontListDropDown)
    EVT_BUTTON(texttoolbar::colourButtonId, WebDocumentView::onColourButton)
wxEND_EVENT_TABLE()

namespace
{
struct SModeRow
{
    s32 positionType;
    const char16_t* const* label;
    const char* icon;
};

constexpr s32 shortListLength = 4;
constexpr s32 desktopWidth = 640;
// The longest entries ("Center in parent (horizontally & vertically)") would
// take some 330 pixels of a toolbar row that needs the room for the text
// tools: the field shows the start of the chosen mode, its list every entry
// in full.
constexpr int positionComboWidth = 170;
} // namespace

WebDocumentView::WebDocumentView(wxWindow* parent, Diagram* shownPage, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      page(kem::RefPtr<Diagram>::share(shownPage)), fixedLayout(!shownPage || !shownPage->isResponsive())
{
    fillDeviceSizePresets(presets);

    verticalScrollBar = new NonFocusingScrollbar(this, wxSB_VERTICAL);
    horizontalScrollBar = new NonFocusingScrollbar(this, wxSB_HORIZONTAL);

    wxBoxSizer* widthRow = nullptr;
    if (!fixedLayout)
    {
        widthRow = new wxBoxSizer(wxHORIZONTAL);
        createWidthBar(widthRow);
    }

    editor = new WebDocumentEditor(this, shownPage, this, wxID_ANY);

    auto* editorRow = new wxBoxSizer(wxHORIZONTAL);
    editorRow->Add(editor, 1, wxEXPAND);
    editorRow->Add(verticalScrollBar, 0, wxEXPAND);

    auto* scrollRow = new wxBoxSizer(wxHORIZONTAL);
    scrollCorner = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    // A square under the vertical bar, so the horizontal one ends beside it.
    scrollCorner->SetMinSize(wxSize(verticalScrollBar->GetBestSize().x, horizontalScrollBar->GetBestSize().y));
    scrollRow->Add(horizontalScrollBar, 1, wxEXPAND);
    scrollRow->Add(scrollCorner, 0, wxEXPAND);
    // The canvas shows the bars its page needs once it knows its size.
    verticalScrollBar->Hide();
    horizontalScrollBar->Hide();
    scrollCorner->Hide();

    constexpr long barStyle = wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxNO_BORDER;
    toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, barStyle, "toolbar");
    formatBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, barStyle, "toolbar");
    if (fixedLayout)
    {
        // A read-only list is never narrower than its longest entry; a
        // field that cannot be typed into is.
        positionCombo = new wxBitmapComboBox(toolBar, positionComboId, wxEmptyString, wxDefaultPosition,
                                             FromDIP(wxSize(positionComboWidth, -1)), 0, nullptr, 0, wxDefaultValidator,
                                             "bitmapComboBox");
        positionCombo->SetEditable(false);
        toolBar->AddControl(positionCombo, wxEmptyString);
        toolBar->AddSeparator();
    }
    createTextTools();
    toolBar->Realize();
    formatBar->Realize();
    // A click or a key in the canvas may move the caret into text of
    // another look: the toolbar follows once the canvas has handled it.
    editor->Bind(wxEVT_LEFT_UP, &WebDocumentView::onCanvasInputDone, this);
    editor->Bind(wxEVT_KEY_UP, &WebDocumentView::onCanvasKeyDone, this);

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(toolBar, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    mainSizer->Add(formatBar, 0, wxEXPAND | wxLEFT | wxRIGHT, border);
    mainSizer->Add(editorRow, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    mainSizer->Add(scrollRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    if (widthRow)
        mainSizer->Add(widthRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    SetSizerAndFit(mainSizer);
}

WebDocumentView::~WebDocumentView()
{
    // The popup reports to this view; it must not outlive it.
    if (colourPopup)
        colourPopup->Destroy();
    page.reset();
}

void WebDocumentView::buildModeLists()
{
    using namespace kem::texts;
    static const SModeRow rows[] = {
        {0, &sPositionTypeFree, "position_free"},
        {1, &sPositionTypeCenterH, "position_center_horizontally"},
        {2, &sPositionTypeCenterV, "position_center_vertically"},
        {3, &sPositionTypeCenterAll, "position_center_all"},
        {4, &sPositionTypeFillAll, "position_fill_parent"},
        {5, &sPositionTypeFillLeft, "position_fill_left"},
        {6, &sPositionTypeFillRight, "position_fill_right"},
        {7, &sPositionTypeFillTop, "position_fill_upper"},
        {8, &sPositionTypeFillBottom, "position_fill_lower"},
    };
    fullModes.clear();
    shortModes.clear();
    for (const SModeRow& row : rows)
    {
        SPositionModeEntry entry{*row.label, getNamedBitmap(row.icon, 0), row.positionType};
        if (row.positionType < shortListLength)
            shortModes.push_back(entry);
        fullModes.push_back(std::move(entry));
    }
}

void WebDocumentView::fillPositionCombo(s32 list)
{
    if (!positionCombo || list == shownModeList)
        return;
    // The entries and their icons are made when an element with a position
    // is first selected: until then the list stays disabled and closed.
    if (fullModes.empty())
        buildModeLists();
    shownModeList = list;
    positionCombo->Clear();
    const kem::core::array<SPositionModeEntry>& modes = getModeList(list);
    for (kem::u32 i = 0; i < modes.size(); ++i)
        positionCombo->Append(kem::render::toWx(modes[i].label), modes[i].icon);
}

WebDocumentTextNode* WebDocumentView::getTextEditElement() const
{
    return editor ? editor->getTextEditingElement() : nullptr;
}

void WebDocumentView::repaintEditor()
{
    if (editor)
        editor->refreshView(true, false);
}

void WebDocumentView::onPositionModeSelected(wxCommandEvent& event)
{
    const int selection = event.GetSelection();
    if (!editor || selection < 0 || shownModeList < 0)
        return;
    // The element the list shows: its container when the container lays it
    // out, never a menu entry on its own.
    WebDocumentNode* target = editor->getSelectedNodeOnPage(true, true, false);
    const kem::core::array<SPositionModeEntry>& modes = getModeList(shownModeList);
    if (!target || !target->hasUserPositionAndSize() || static_cast<kem::u32>(selection) >= modes.size())
        return;
    UndoManager::ScopedUndoStep step;
    target->setPositionType(modes[static_cast<kem::u32>(selection)].positionType, UndoManager::get(true));
    if (IEditorHost* host = getEditorHost())
        host->updateViews(false, true, true, false);
    else
        editor->refreshView(false, false);
}

void WebDocumentView::onSelectionChanged(bool resetEditor)
{
    if (!editor)
        return;
    if (positionCombo)
    {
        // The same element the list changes: the container of an element
        // that its container lays out. The page has no position of its own
        // (hasUserPositionAndSize), so it leaves the list disabled.
        const WebDocumentNode* node = editor->getSelectedNodeOnPage(true, true, false);
        if (node && node->hasUserPositionAndSize())
        {
            fillPositionCombo(node->supportsFillPositionTypes() ? 0 : 1);
            const kem::core::array<SPositionModeEntry>& modes = getModeList(shownModeList);
            int found = wxNOT_FOUND;
            for (kem::u32 i = 0; i < modes.size(); ++i)
                if (modes[i].positionType == node->getPositionType())
                    found = static_cast<int>(i);
            positionCombo->SetSelection(found);
            positionCombo->Enable();
        }
        else
        {
            positionCombo->SetSelection(wxNOT_FOUND);
            positionCombo->Disable();
        }
    }
    if (resetEditor)
        editor->syncWithSelection();
    else
        editor->refreshView(false, false);
    updateTextToolbar(false);
    updateWidthControls(true, true, true);
}

void WebDocumentView::onScroll(wxScrollEvent& event)
{
    if (widthSlider && event.GetEventObject() == widthSlider)
        return;
    if (editor)
        editor->showScrolled();
}

#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "ui/colour/IColorTransientWindowChangeReceiver.h"
#include "ui/view/DeviceSizePresets.h"

#include <vector>

#include <wx/bitmap.h>
#include <wx/panel.h>

class ColorPickerButton;
class Diagram;
class FloatColorSelectionTransientWindow;
class FontIconComboBox;
class NonFocusingScrollbar;
class WebTextAttributesChangeAccess;
struct STextAttributeChange;
struct STextShadow;
class WebDocumentEditor;
class WebDocumentNode;
class WebDocumentTextNode;
class wxBitmapComboBox;
class wxComboBox;
class wxScrollEvent;
class wxSlider;
class wxTextCtrl;
class wxToolBar;

// One open page in a tab of the page notebook: its two toolbar rows (with
// the position-mode list on fixed-layout pages and the text-format tools), its
// canvas with the two scroll bars, and on responsive pages the device-width
// bar. It hands selection changes to the canvas, sets the width a
// responsive page is laid out at, and changes the text attributes of the
// selection (WebDocumentViewText.cpp).
class WebDocumentView : public wxPanel, public IColorTransientWindowChangeReceiver
{
public:
    // One entry of the position-mode list.
    struct SPositionModeEntry
    {
        kem::core::stringw label;
        wxBitmap icon;
        kem::s32 positionType = 0;
    };
    using SPreDefinedDeviceSizes = ::SPreDefinedDeviceSizes;

    // Around the toolbar, the canvas and the bars.
    static constexpr int border = 5;
    static constexpr int positionComboId = 6101;
    static constexpr int widthSliderId = 7399;
    static constexpr int widthTextId = 7400;
    static constexpr int presetComboId = 7401;

    WebDocumentView(wxWindow* parent, Diagram* page, wxWindowID id);
    ~WebDocumentView() override;

    WebDocumentEditor* getEditor() const { return editor; }
    Diagram* getPage() const { return page.get(); }
    WebDocumentTextNode* getTextEditElement() const;
    void repaintEditor();
    // The selection or the model changed: with resetEditor the canvas only
    // adopts the selection, otherwise it lays the page out again.
    void onSelectionChanged(bool resetEditor);

    NonFocusingScrollbar* getVerticalScrollBar() const { return verticalScrollBar; }
    NonFocusingScrollbar* getHorizontalScrollBar() const { return horizontalScrollBar; }
    wxPanel* getScrollCorner() const { return scrollCorner; }
    wxBitmapComboBox* getPositionCombo() const { return positionCombo; }
    // Which mode list the position combo holds: 0 full, 1 short, -1 none yet
    // (no element with a position has been selected in this view).
    kem::s32 getShownModeList() const { return shownModeList; }
    // Empty while the position combo holds none.
    const kem::core::array<SPositionModeEntry>& getModeList(kem::s32 list) const
    {
        return list == 0 ? fullModes : shortModes;
    }

    // The width a responsive page is laid out at, in CSS pixels.
    kem::s32 getPreviewWidth() const;
    // -1 for the full width of the canvas.
    kem::s32 getPreviewWidthSetting() const { return previewWidth; }
    void setPreviewWidth(const SPreDefinedDeviceSizes& preset);
    void updateWidthControls(bool updateSlider, bool updateText, bool updatePresetList);
    static void fillDeviceSizePresets(kem::core::array<SPreDefinedDeviceSizes>& array)
    {
        ::fillDeviceSizePresets(array);
    }
    wxComboBox* getPresetCombo() const { return presetCombo; }
    wxTextCtrl* getWidthText() const { return widthText; }
    wxSlider* getWidthSlider() const { return widthSlider; }

    // --- the text-format toolbar (WebDocumentViewText.cpp) ---

    // Sets every text tool and control from the selection; with keepSizeText
    // the size field keeps what was typed into it.
    void updateTextToolbar(bool keepSizeText);
    // Edits the link of the selected image, shape or menu entry, or of the
    // selected text, in the hyperlink dialog; false when there is nothing
    // to attach a link to.
    bool editHyperlink();
    // Sets the text shadow of the selection's text in one undo step.
    void applyTextShadow(const STextShadow& shadow);
    // (Re)fills the font list; its items are replaced only when they differ
    // from the wanted ones.
    void fillFontList();
    // The last entry of the font list becomes every face of the system, for
    // the life of this view.
    void offerAllFonts();
    // The accessors a text command works on: the selected node's first, then
    // (for whole texts) those of the multi-selection on this page. whole is
    // written only for rich text elements (callers start it at true): false
    // while the edited text has a selection. Empty when the selected node
    // has no text attributes.
    std::vector<WebTextAttributesChangeAccess*> collectTextAccessors(bool& whole) const;
    // The alignment tools place the selected element in its text flow.
    bool isAnchoredSelection() const;
    // From the font colour popup; four floats each.
    void onColorChanged(kem::core::colorf newColor, kem::core::colorf previousColor) override;
    void onColorWindowClosed() override {}

    // The first toolbar row: the position list and the paragraph, character
    // and shadow tools.
    wxToolBar* getToolBar() const { return toolBar; }
    // The second row: the size and family fields, the colour button, the
    // list tools and the invisible-characters tool.
    wxToolBar* getFormatBar() const { return formatBar; }
    // The row that holds the tool or control; null for another id.
    wxToolBar* getToolBarHolding(int id) const;
    wxComboBox* getSizeCombo() const { return sizeCombo; }
    FontIconComboBox* getFontCombo() const { return fontCombo; }
    ColorPickerButton* getColourButton() const { return colourButton; }
    FloatColorSelectionTransientWindow* getColourPopup() const { return colourPopup; }
    bool isMoreFontsOffered() const { return moreFontsOffered; }

private:
    void createTextTools();
    // One undo step that makes change to every collected accessor; with
    // mergedAttribute a change of it within a second of the step before
    // folds into that step. False (nothing done) without accessors.
    bool changeSelectedText(const STextAttributeChange& change, const char* mergedAttribute);
    // After a text command: focus to the canvas, relayout, toolbar refresh.
    void afterTextCommand(bool keepSizeText);
    void setFontSizeFromCombo();
    void setFontFamilyFromCombo();
    void openColourPopup();
    void onTextTool(wxCommandEvent& event);
    void onListTool(wxCommandEvent& event);
    void onFontSize(wxCommandEvent& event);
    void onFontFamily(wxCommandEvent& event);
    void onFontListDropDown(wxCommandEvent& event);
    void onColourButton(wxCommandEvent& event);
    void onHyperlinkTool(wxCommandEvent& event);
    void onTextShadowTool(wxCommandEvent& event);
    void onBoxShadowTool(wxCommandEvent& event);
    void onInvisibleCharactersTool(wxCommandEvent& event);
    void onCanvasInputDone(wxMouseEvent& event);
    void onCanvasKeyDone(wxKeyEvent& event);

    void buildModeLists();
    void fillPositionCombo(kem::s32 list);
    void createWidthBar(wxSizer* row);
    // The canvas's client width in device-independent pixels.
    kem::s32 canvasWidthInDip() const;

    void onPositionModeSelected(wxCommandEvent& event);
    void onScroll(wxScrollEvent& event);
    void onSize(wxSizeEvent& event);
    void onPresetSelected(wxCommandEvent& event);
    void onWidthText(wxCommandEvent& event);
    void onWidthSlider(wxCommandEvent& event);

    WebDocumentEditor* editor = nullptr;
    kem::RefPtr<Diagram> page;
    wxBitmapComboBox* positionCombo = nullptr;
    bool fixedLayout = true;
    wxComboBox* presetCombo = nullptr;
    wxToolBar* toolBar = nullptr;
    wxToolBar* formatBar = nullptr;
    NonFocusingScrollbar* verticalScrollBar = nullptr;
    NonFocusingScrollbar* horizontalScrollBar = nullptr;
    wxPanel* scrollCorner = nullptr;
    wxTextCtrl* widthText = nullptr;
    wxSlider* widthSlider = nullptr;
    kem::s32 previewWidth = -1;
    kem::core::array<SPositionModeEntry> fullModes;
    kem::core::array<SPositionModeEntry> shortModes;
    kem::s32 shownModeList = -1;
    bool acceptWidthText = true;
    kem::core::array<SPreDefinedDeviceSizes> presets;
    wxComboBox* sizeCombo = nullptr;
    FontIconComboBox* fontCombo = nullptr;
    ColorPickerButton* colourButton = nullptr;
    FloatColorSelectionTransientWindow* colourPopup = nullptr;
    bool moreFontsOffered = true;
    // The step of the last colour change made here (0: none), the only one
    // a new colour change may fold into.
    kem::u64 lastMergeableStep = 0;

    wxDECLARE_ABSTRACT_CLASS(WebDocumentView);
    wxDECLARE_EVENT_TABLE();
};

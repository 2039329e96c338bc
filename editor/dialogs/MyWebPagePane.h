#pragma once

#include <wx/panel.h>

class WebDocumentNode;
class WebResponsivePage;
class wxScrollBar;

namespace kem::render
{
class WebRenderer;
} // namespace kem::render

// The gallery of the button chooser: draws the private preview page with
// the program's own page renderer, scrolled by the chooser's scroll bar,
// and marks the chosen preset with a white and a black frame. A click on a
// preset chooses it; a click between presets keeps the choice.
class MyWebPagePane : public wxPanel
{
public:
    // Not owned; both outlive the pane.
    MyWebPagePane(wxWindow* parent, WebResponsivePage* previewDocument, wxScrollBar* scrollBar);

    WebDocumentNode* getChosenPreset() const { return chosenPreset; }
    void setChosenPreset(WebDocumentNode* preset) { chosenPreset = preset; }

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    // The page in its layers and the frame around the chosen preset.
    void drawGallery(kem::render::WebRenderer& renderer);

    WebResponsivePage* previewDocument;
    WebDocumentNode* chosenPreset = nullptr;
    wxScrollBar* scrollBar;
};

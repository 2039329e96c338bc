#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"

#include <wx/dialog.h>

class MyWebPagePane;
class NonFocusingScrollbar;
class WebDocumentFlexibleShapeNode;
class WebResponsivePage;

// The chooser shown before a styled button is inserted: 140 ready-made
// looks (ten styles in fourteen tints) laid out in the text flow of a
// private preview page and drawn by the program's page renderer. The size is
// remembered for the program's run.
class ButtonStyleDialog : public wxDialog
{
public:
    static constexpr int styleCount = 10;
    static constexpr int tintCount = 14;

    explicit ButtonStyleDialog(wxWindow* parent);
    ~ButtonStyleDialog() override;

    // The look chosen in the gallery, the first one until the user clicks
    // another. After OK it is ready for insertion (no margin, placed freely)
    // and no longer part of the preview page, so it outlives the dialog for
    // whoever grabs it.
    WebDocumentFlexibleShapeNode* getChosenPreset() const;
    // The private page the looks are children of. Not counted.
    WebResponsivePage* getPreviewDocument() const { return previewDocument.get(); }

    // The presets in gallery order; valid while the dialog lives.
    const kem::core::array<WebDocumentFlexibleShapeNode*>& getPresets() const { return presets; }
    MyWebPagePane* getPane() const { return pane; }
    NonFocusingScrollbar* getScrollBar() const { return scrollBar; }

    // Appends the ten styles of tint (0..13) as children of page.
    static void addTintedPresets(WebResponsivePage& page, kem::core::array<WebDocumentFlexibleShapeNode*>& presets,
                                 int tint);
    // Red, green and blue times the tint's factors, truncated; opaque.
    static kem::u32 tintColour(kem::u32 colour, int tint);

private:
    void onOk(wxCommandEvent& event);
    void onWheel(wxMouseEvent& event);

    MyWebPagePane* pane = nullptr;
    kem::RefPtr<WebResponsivePage> previewDocument;
    NonFocusingScrollbar* scrollBar = nullptr;
    kem::core::array<WebDocumentFlexibleShapeNode*> presets;
    // The chosen look after OK took it out of the preview page.
    kem::RefPtr<WebDocumentFlexibleShapeNode> detached;
};

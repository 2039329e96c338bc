#pragma once

#include "model/richtext/WebTextAttributesChangeAccessSimpleFontImpl.h"

class WebDocumentNodeImageGallery;

// The text toolbar's way to a gallery's caption font. While the gallery
// shows no captions the font is not theirs to change: changes are ignored.
class GalleryCaptionFontAccess final : public WebTextAttributesChangeAccessSimpleFontImpl
{
public:
    // gallery owns this and outlives it.
    explicit GalleryCaptionFontAccess(WebDocumentNodeImageGallery& gallery) : Gallery(gallery) {}

    void changeTextAttributes(UndoManager* undo, bool wholeText, const STextAttributeChange& change) override;
    kem::render::TextStyle& getTextStyle() override;
    // The gallery while it shows captions; null otherwise.
    WebHierarchicalElement* getOwnerElement() override;

private:
    WebDocumentNodeImageGallery& Gallery;
};

/*
 * Lets text changes reach a gallery's caption style only while the gallery shows text: a null
 * owner is the sign by which a change is dropped before the shared implementation sees it.
 */
#include "elements/gallery/GalleryCaptionFontAccess.h"

#include "elements/gallery/WebDocumentNodeImageGallery.h"

void GalleryCaptionFontAccess::changeTextAttributes(UndoManager* undo, bool wholeText,
                                                    const STextAttributeChange& change)
{
    if (!getOwnerElement())
        return;
    WebTextAttributesChangeAccessSimpleFontImpl::changeTextAttributes(undo, wholeText, change);
}

kem::render::TextStyle& GalleryCaptionFontAccess::getTextStyle()
{
    return Gallery.getCaptionStyle();
}

WebHierarchicalElement* GalleryCaptionFontAccess::getOwnerElement()
{
    return Gallery.showsText() ? &Gallery : nullptr;
}

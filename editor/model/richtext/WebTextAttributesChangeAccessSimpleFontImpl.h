#pragma once

#include "model/richtext/WebTextAttributesChangeAccess.h"

// The text-attribute access of page elements that show one font for all
// their text (button, drop-down list, date input, text input, gallery
// captions): it works on the one TextStyle the element returns and records
// each change against the element. Font family, size, bold, italic,
// underline, colour and shadow apply; alignment only where
// supportsAlignment says so; whole-text, link, line height and list data do
// not apply.
class WebTextAttributesChangeAccessSimpleFontImpl : public WebTextAttributesChangeAccess
{
public:
    // The whole record.
    void getTextAttributes(kem::render::TextStyle& out) override;
    // Each change is recorded (an int or string change of the element) before
    // the field is written; unchanged values record nothing. A null family is
    // taken as empty; a size of 0 is ignored, like the rich text ignores it.
    // The other decoration bits (line-through, blink) are kept.
    void changeTextAttributes(UndoManager* undo, bool wholeText, const STextAttributeChange& change) override;

    // The element's record and the element itself (named by the undo records).
    virtual kem::render::TextStyle& getTextStyle() = 0;
    virtual WebHierarchicalElement* getOwnerElement() = 0;
    // False: the five elements keep their own alignment.
    virtual bool supportsAlignment() const;

protected:
    ~WebTextAttributesChangeAccessSimpleFontImpl() = default;
};

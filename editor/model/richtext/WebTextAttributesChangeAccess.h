#pragma once

#include "core/kemTypes.h"
#include "render/TextStyle.h"

class UndoManager;
class WebBulletListData;
class WebHierarchicalElement;
class WebHyperlinkData;

// The attributes one changeTextAttributes call applies: each value counts only
// when its change flag is set.
struct STextAttributeChange
{
    // A new family list; null is ignored by the rich text element.
    const char16_t* fontFamily = nullptr;
    bool changeFontFamily = false;
    // Points; 0 is ignored.
    kem::s32 fontSize = 0;
    bool changeFontSize = false;
    bool bold = false;
    bool changeBold = false;
    bool italic = false;
    bool changeItalic = false;
    bool underline = false;
    bool changeUnderline = false;
    // One of the alignment flags of TextStyle; applied only where the text
    // supports alignment.
    kem::s32 alignment = kem::render::TextStyle::AlignLeft;
    bool changeAlignment = false;
    kem::u32 color = 0xff000000;
    bool changeColor = false;
    // The hyperlink record ("hype") the runs get a copy of; null removes
    // their link. Not owned.
    WebHyperlinkData* hyperlink = nullptr;
    bool changeHyperlink = false;
    kem::f32 lineHeight = 1.0f;
    bool changeLineHeight = false;
    // Shadow colour and shadow data (TextStyle's form); null is ignored.
    const kem::u32* shadow = nullptr;
    bool changeShadow = false;
    // The list data the runs get a copy of; null removes it. Not owned.
    WebBulletListData* bulletList = nullptr;
    bool changeBulletList = false;
};

// How the text toolbar, the text-shadow pane and the property window read
// and change the font of an element's text, whatever holds it: the rich text
// element over its runs and selection, single-font elements over their one
// style (WebTextAttributesChangeAccessSimpleFontImpl). Reached through
// WebDocumentNode::getTextAttributesChangeAccess.
class WebTextAttributesChangeAccess
{
public:
    // The attributes of the selection, or of the character at the caret.
    virtual void getTextAttributes(kem::render::TextStyle& out) = 0;
    // Applies what `change` asks for to the selection (or the character at
    // the caret), or with wholeText to all of the text and the style new text
    // gets. Changes are recorded in undo (may be null: nothing recorded).
    virtual void changeTextAttributes(UndoManager* undo, bool wholeText, const STextAttributeChange& change) = 0;

protected:
    ~WebTextAttributesChangeAccess() = default;
};

#pragma once

// Texts of the pinned face for the text toolbar's tests.

#include "ui/PageEditorTestSupport.h"

#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"

namespace toolbartest
{
// words in DejaVu Sans at size points, placed freely at (x, y), width wide.
inline WebDocumentTextNode& addText(editortest::SitePage& site, kem::s32 x, kem::s32 y, kem::s32 width, kem::s32 size,
                                    const char16_t* words)
{
    auto& text = site.add<WebDocumentTextNode>(ElementType::TextNode);
    text.setPosition(x, y, nullptr);
    text.setSizeWithUndo(width, -1, nullptr);
    text.insertText(words, 0, nullptr);
    STextAttributeChange font;
    font.fontFamily = u"DejaVu Sans";
    font.changeFontFamily = true;
    font.fontSize = size;
    font.changeFontSize = true;
    text.changeTextAttributes(nullptr, true, font);
    return text;
}
} // namespace toolbartest

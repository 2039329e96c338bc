#pragma once

// Texts of the pinned face for the text toolbar's tests.

#include "ui/PageEditorTestSupport.h"

#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"

#include <dlfcn.h>
#include <wx/toolbar.h>

namespace toolbartest
{
// Where the toolkit placed a tool, in the toolbar's coordinates: the
// toolbar's item at the tool's position is asked where it was allocated
// (wxToolBar's FindToolForPosition is not implemented on GTK), through the
// toolkit's library that the process has loaded anyway. Empty when the bar
// holds no such tool or the toolbar moved it into its overflow menu.
inline wxRect toolArea(wxToolBar* bar, int id)
{
    struct SAllocation
    {
        int x;
        int y;
        int width;
        int height;
    };
    const auto nth = reinterpret_cast<void* (*)(void*, int)>(dlsym(RTLD_DEFAULT, "gtk_toolbar_get_nth_item"));
    const auto allocation =
        reinterpret_cast<void (*)(void*, SAllocation*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
    const auto childVisible = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_child_visible"));
    const int position = bar ? bar->GetToolPos(id) : -1;
    void* item = nth && allocation && childVisible && position >= 0
                     ? nth(reinterpret_cast<void*>(bar->GTKGetToolbar()), position)
                     : nullptr;
    if (!item || !childVisible(item))
        return wxRect();
    SAllocation area{};
    allocation(item, &area);
    return wxRect(area.x, area.y, area.width, area.height);
}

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

#pragma once

// Menu entries for the tests that open a published menu in Chromium: in a
// font the toolkit and the browser measure alike, optionally linking to a
// URL.

#include "elements/ElementTestSupport.h"
#include "elements/menu/WebDocumentNodeMenu.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"

namespace menutest
{
// A menu at (x, y) on the site's page; the page holds it.
inline WebDocumentNodeMenu& addMenu(elementtest::SitePage& site, kem::s32 x, kem::s32 y)
{
    auto& menu = site.add<WebDocumentNodeMenu>(ElementType::Menu);
    menu.setPosition(x, y, nullptr);
    return menu;
}

inline WebDocumentNodeMenuEntry& addEntry(WebDocumentNodeMenu& menu, const char16_t* text,
                                          WebDocumentNodeMenuEntry* parent = nullptr, const char16_t* url = nullptr)
{
    WebDocumentNodeMenuEntry* entry = menu.createEntry(parent, kem::render::TextStyle(), nullptr);
    entry->deleteAllText(nullptr);
    entry->insertText(text, 0, nullptr);
    STextAttributeChange font;
    font.fontFamily = u"DejaVu Sans";
    font.changeFontFamily = true;
    entry->changeTextAttributes(nullptr, true, font);
    if (url)
    {
        auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
        link->setHyperlinkType(WebHyperlinkData::EHT_URL);
        link->setURL(url);
        entry->setHyperlink(link.get(), nullptr);
    }
    return *entry;
}
} // namespace menutest

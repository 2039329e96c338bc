#pragma once

#include "core/kemTypes.h"

class WebHierarchicalElement;

// What the site explorer and the element browser do alike with the main
// window (IEditorHost) when the user acts in them.
namespace explorer
{
// The Open page command of both windows' context menus.
constexpr int openPageId = 6083;

// The open project's root, or null.
WebHierarchicalElement* projectRoot();
// What a window lists from: the current page in the page-outline mode, else
// the project root; null when there is none.
WebHierarchicalElement* listedTop(kem::s32 mode);

// Opens the page's tab and makes it the current one. True when that changed
// the current tab; false for an element that is no page (or null), and when
// its tab was current already (the control's own double-click handling
// then applies).
bool openPage(WebHierarchicalElement* element);

// The Delete key on an item: the element (a page element, or a page with
// everything on it) leaves the project in one undo step, the selection is
// cleared and every pane refreshed. The project root never goes. False when
// nothing was removed.
bool removeByKey(WebHierarchicalElement* element);
} // namespace explorer

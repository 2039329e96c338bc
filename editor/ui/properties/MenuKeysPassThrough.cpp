#include "ui/properties/MenuKeysPassThrough.h"

namespace
{
// The keys the grid answers with Ctrl: copy, cut and paste of a row's value
// (the letters, or their control characters in a character event) and the
// moves between rows.
bool isGridKey(int key)
{
    switch (key)
    {
    case 'C':
    case 'V':
    case 'X':
    case 3:
    case 22:
    case 24:
    case WXK_INSERT:
    case WXK_DELETE:
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_ESCAPE:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_HOME:
    case WXK_END:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_RIGHT:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_DOWN:
        return true;
    default:
        return false;
    }
}
} // namespace

bool MenuKeysPassThrough::ProcessEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR)
    {
        const auto& key = static_cast<const wxKeyEvent&>(event);
        // Not handled here, the toolkit offers the key to the window's menus.
        if ((key.ControlDown() || key.AltDown()) && !isGridKey(key.GetKeyCode()))
            return false;
    }
    return wxEvtHandler::ProcessEvent(event);
}

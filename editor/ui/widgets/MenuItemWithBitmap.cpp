#include "ui/widgets/MenuItemWithBitmap.h"

#include "ui/shell/NamedBitmaps.h"

#include <wx/bmpbndl.h>
#include <wx/menu.h>

namespace
{
constexpr int menuIconSize = 16;
} // namespace

void appendMenuItemWithBitmap(wxMenu& menu, int id, const wxString& text, const char* bitmapName, wxItemKind kind)
{
    auto* item = new wxMenuItem(&menu, id, text, wxEmptyString, kind);
    if (bitmapName)
    {
        // Drawn at the screen's scale too, so the icon stays sharp on HiDPI.
        const wxBitmapBundle picture = getNamedBitmapBundle(bitmapName, menuIconSize);
        // The toolkit shows the bitmap only when it is set before the item
        // is appended.
        if (picture.IsOk())
            item->SetBitmap(picture);
    }
    menu.Append(item);
}

/*
 * Carries a window's size to the next one in device-independent pixels, converting with each
 * window's own scale on the way in and out.
 */
#include "dialogs/RememberedSize.h"

#include <wx/window.h>

namespace
{
bool isSize(const wxSize& size)
{
    // One component at -1 is enough to make the whole size count as unset.
    return size.x != -1 && size.y != -1;
}
} // namespace

void RememberedSize::restore(wxWindow& window, const wxSize& first) const
{
    const wxSize size = isSize(Size) ? Size : first;
    if (isSize(size))
        window.SetSize(window.FromDIP(size));
}

void RememberedSize::keep(const wxWindow& window)
{
    const wxSize size = window.ToDIP(window.GetSize());
    if (isSize(size))
        Size = size;
}

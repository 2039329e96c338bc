/*
 * Fills an image list with blanks at fixed indexes and swaps in the real bitmap when a picture is
 * first asked for.
 */
#include "ui/explorer/ExplorerPictures.h"

#include "ui/explorer/ExplorerListing.h"
#include "ui/palette/ToolPaletteEntries.h"
#include "ui/shell/NamedBitmaps.h"

namespace
{
constexpr int pictureSize = 16;
} // namespace

ExplorerPictures::ExplorerPictures(bool elementBrowser)
    : wxImageList(pictureSize, pictureSize, true), ElementBrowser(elementBrowser)
{
    // Four fixed pictures plus one per tool row: 50 rows would give 54 places, indexes 0 to 53.
    const kem::s32 count = explorer::pictureFirstTool + static_cast<kem::s32>(toolPaletteRowCount());
    const wxBitmap blank(pictureSize, pictureSize);
    for (kem::s32 index = 0; index < count; ++index)
        Add(blank);
    Drawn.assign(static_cast<size_t>(count), false);
}

void ExplorerPictures::ensure(kem::s32 index)
{
    if (index < 0 || static_cast<size_t>(index) >= Drawn.size() || Drawn[static_cast<size_t>(index)])
        return;
    // Marked before drawing, so a bitmap that cannot be had is not tried again.
    Drawn[static_cast<size_t>(index)] = true;
    const auto named = [this](kem::s32 at) -> wxBitmap
    {
        if (at < explorer::pictureFirstTool)
            return getNamedBitmap(explorer::basePictureName(at, ElementBrowser), pictureSize);
        const SToolbarPaletteEntry& row =
            getToolPaletteEntries()[static_cast<kem::u32>(at - explorer::pictureFirstTool)];
        // A row without a label gives an invalid bitmap, which sends ensure to the root's picture.
        return row.label && row.label[0] ? getNamedBitmap(row.icon, pictureSize) : wxBitmap();
    };
    // A tool row without a picture, or one that cannot be drawn, shows the
    // root's.
    wxBitmap picture = named(index);
    if (!picture.IsOk())
        picture = named(explorer::pictureRoot);
    Replace(index, picture);
}

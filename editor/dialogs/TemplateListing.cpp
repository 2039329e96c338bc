/*
 * Works on paths, labels and numbers alone, without opening files or creating windows. The path
 * functions share extensionDot, so companion paths, the file name test and the fallback labels
 * agree on where an extension starts.
 */
#include "dialogs/TemplateListing.h"

#include "core/text/kemUtf.h"

#include <glib.h>

using kem::s32;
using kem::core::stringw;

namespace templatelisting
{
namespace
{
constexpr s32 cellGap = 5;
// Below each picture: the label and the space around it.
constexpr s32 labelRoom = 35;

// A dot in a folder name does not count: in "/a.b/site" the last dot, at 2, lies before the last
// slash, at 4, so the result is -1.
s32 extensionDot(const stringw& path)
{
    const s32 slash = path.findLast(u'/');
    const s32 dot = path.findLast(u'.');
    return dot > slash ? dot : -1;
}
} // namespace

stringw companionPath(const stringw& templatePath, const char16_t* extension)
{
    const s32 dot = extensionDot(templatePath);
    // Both branches end in a dot, so extension must come without one.
    stringw path = dot < 0 ? templatePath + u"." : templatePath.subString(0, dot + 1);
    path.append(extension);
    return path;
}

bool isTemplateFileName(const stringw& path)
{
    const s32 dot = extensionDot(path);
    if (dot < 0)
        return false;
    stringw extension = path.subString(dot + 1, static_cast<s32>(path.size()) - dot - 1);
    extension.make_lower();
    return extension == stringw(templateExtension);
}

stringw labelFromFileName(const stringw& templatePath)
{
    const s32 slash = templatePath.findLast(u'/');
    const s32 dot = extensionDot(templatePath);
    // For "/a/My.Site.qfdt" the slash is at 2 and the dot at 10, so 7 characters are taken from 3
    // on: "My.Site", which becomes "my.site".
    const s32 end = dot < 0 ? static_cast<s32>(templatePath.size()) : dot;
    // GLib lowers by the Unicode tables; the toolkit's lowering follows the
    // C library's locale, which leaves letters beyond ASCII alone in "C".
    const kem::core::stringc name = kem::core::wideToUtf8(templatePath.subString(slash + 1, end - slash - 1));
    gchar* lowered = g_utf8_strdown(name.c_str(), static_cast<gssize>(name.size()));
    const stringw label = kem::core::utf8ToWide(lowered);
    g_free(lowered);
    return label;
}

bool comesBefore(s32 priorityA, const stringw& labelA, s32 priorityB, const stringw& labelB)
{
    if (priorityA != priorityB)
        return priorityA < priorityB;
    const std::u16string_view a(labelA.c_str(), labelA.size());
    const std::u16string_view b(labelB.c_str(), labelB.size());
    // char16_t compares as an unsigned number.
    return a < b;
}

std::vector<SCellPosition> arrangeCells(s32 count, s32 clientWidth)
{
    std::vector<SCellPosition> cells;
    s32 x = cellGap;
    s32 y = cellGap;
    for (s32 i = 0; i < count; ++i)
    {
        cells.push_back({x, y});
        x += cellWidth + cellGap;
        // No gap is needed at the right edge: 405 pixels hold three cells, at x 5, 140 and 275,
        // while 404 hold two. The test follows the placing of a cell, so a list narrower than one
        // cell still gets one in each row.
        if (x + cellWidth > clientWidth)
        {
            x = cellGap;
            y += cellHeight + labelRoom;
        }
    }
    return cells;
}
} // namespace templatelisting

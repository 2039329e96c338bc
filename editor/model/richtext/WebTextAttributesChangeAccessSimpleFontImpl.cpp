/*
 * Edits the single TextStyle of an element in place, through the reference getTextStyle returns.
 * Each change is handed to the undo manager with the old value, the new value and the address of
 * the field, so getTextStyle has to return the element's own stored record and not a temporary
 * copy. Bold, italic, underline and alignment share one flags field and are merged into one write.
 */
#include "model/richtext/WebTextAttributesChangeAccessSimpleFontImpl.h"

#include "model/tree/UndoManager.h"

using kem::s32;
using kem::render::TextStyle;

void WebTextAttributesChangeAccessSimpleFontImpl::getTextAttributes(TextStyle& out)
{
    out = getTextStyle();
}

bool WebTextAttributesChangeAccessSimpleFontImpl::supportsAlignment() const
{
    return false;
}

void WebTextAttributesChangeAccessSimpleFontImpl::changeTextAttributes(UndoManager* undo, bool,
                                                                       const STextAttributeChange& change)
{
    TextStyle& style = getTextStyle();
    WebHierarchicalElement* owner = getOwnerElement();
    // The field is passed as the old value, so recording must come before the assignment;
    // afterwards it would record the new value twice.
    const auto setInt = [&](s32& field, s32 value)
    {
        if (undo)
            undo->addIntChange(UndoManager::EUK_INT, owner, field, value, &field);
        field = value;
    };

    if (change.changeFontFamily)
    {
        // The family stays wide text: a name outside Latin-1 survives.
        const kem::core::stringw family =
            change.fontFamily ? kem::core::stringw(change.fontFamily) : kem::core::stringw();
        if (undo)
            undo->addStringChange(UndoManager::EUK_STRING, owner, style.fontFamily, family, &style.fontFamily);
        style.fontFamily = family;
    }
    if (change.changeFontSize && change.fontSize != 0)
        setInt(style.size, change.fontSize);

    const bool alignmentAsked = change.changeAlignment && supportsAlignment();
    if (change.changeBold || change.changeItalic || change.changeUnderline || change.changeAlignment)
    {
        // A toggle that was not asked for keeps its current bit. With bold and italic set and a
        // change that turns bold off, the picks give 0, Italic and 0, so italic alone remains.
        const auto pick = [&](bool asked, bool value, s32 flag)
        { return asked ? (value ? flag : 0) : (style.flags & flag); };
        // Bits other than the three toggles and the alignment (line-through,
        // blink) are kept as they are.
        s32 flags =
            style.flags & ~(TextStyle::Bold | TextStyle::Italic | TextStyle::Underline | TextStyle::AlignmentMask);
        flags |= pick(change.changeBold, change.bold, TextStyle::Bold);
        flags |= pick(change.changeItalic, change.italic, TextStyle::Italic);
        flags |= pick(change.changeUnderline, change.underline, TextStyle::Underline);
        // A scratch style lets setAlignment work on the new flags while the real ones stay
        // untouched until setInt has recorded them.
        TextStyle aligned;
        aligned.flags = flags;
        if (alignmentAsked)
        {
            aligned.setAlignment(change.alignment);
        }
        else
        {
            // The alignment bits were masked out above and must be put back, or making text bold
            // would lose its alignment. The first match in this order wins, and none means left.
            const s32 order[3] = {TextStyle::AlignRight, TextStyle::AlignCenter, TextStyle::Justify};
            s32 alignment = TextStyle::AlignLeft;
            for (s32 flag : order)
                if (style.flags & flag)
                {
                    alignment = flag;
                    break;
                }
            aligned.setAlignment(alignment);
        }
        setInt(style.flags, aligned.flags);
    }
    if (change.changeColor)
    {
        // Undo records hold signed integers, so the colour passes through with the same bits:
        // 0xff000000 is recorded as -16777216.
        s32 color = static_cast<s32>(style.color);
        const s32 newColor = static_cast<s32>(change.color);
        if (undo)
            undo->addIntChange(UndoManager::EUK_INT, owner, color, newColor, reinterpret_cast<s32*>(&style.color));
        style.color = change.color;
    }
    if (change.changeShadow && change.shadow)
    {
        const s32 oldColor = static_cast<s32>(style.shadowColor);
        if (undo)
            undo->addIntChange(UndoManager::EUK_INT, owner, oldColor, static_cast<s32>(change.shadow[0]),
                               reinterpret_cast<s32*>(&style.shadowColor));
        // The shadow pointer must lead to two values, colour first and then data. They are
        // recorded as two separate changes.
        style.shadowColor = change.shadow[0];
        setInt(style.shadowData, static_cast<s32>(change.shadow[1]));
    }
}

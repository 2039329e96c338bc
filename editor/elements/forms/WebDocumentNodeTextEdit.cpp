/*
 * Handles a form's text field in its six kinds, from a plain line to a date, as attributes, as
 * HTML and as a drawing in the editor. The kind is not stored as one value but as five flags, none
 * of them set meaning plain text. The property window sees them as one choice, while other passes
 * carry the flags themselves. Since several flags can be set at once, two methods rank them, one
 * for publishing and one for the property window. writeHTML writes a textarea for the multiline
 * kind and an input for the rest.
 */
#include "elements/forms/WebDocumentNodeTextEdit.h"

#include "elements/support/ElementCopy.h"

#include "core/attributes/IAttributes.h"
#include "model/element/ElementAttributes.h"
#include "model/output/WebSitePublisher.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <string>

using kem::s32;
using kem::u32;
using kem::core::recti;
using kem::core::stringw;
using namespace elementattributes;

namespace
{
// The order must match EKind: the property window's pass writes the kind as an index into this
// list, and reading compares the index with the EK_ values.
const char16_t* const kindLabels[] = {u"Text", u"Multiline", u"Password", u"Numeric", u"Email", u"Date", nullptr};

// Bounds MaxLength, and with either sign MinValue and MaxValue, when they are read.
constexpr s32 largestLength = 99999999;
constexpr u32 placeholderColor = 0xff757575;

void writeNumber(WebSitePublisher& out, s32 value)
{
    out.write(std::to_string(value).c_str());
}

// One star per character the visitor typed (a pair of surrogates is one).
stringw stars(const stringw& text)
{
    stringw out;
    // A low surrogate gets no star when a high one stands before it: the units 0x0061, 0xd83d,
    // 0xde00 give two stars. A lone surrogate still counts as one. The test for i == 0 must come
    // before text[i - 1] is read.
    for (u32 i = 0; i < text.size(); ++i)
        if (text[i] < 0xdc00 || text[i] > 0xdfff || i == 0 || text[i - 1] < 0xd800 || text[i - 1] > 0xdbff)
            out.append(u'*');
    return out;
}
} // namespace

WebDocumentNodeTextEdit::WebDocumentNodeTextEdit(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = {150, 30};
    useWhiteBox();
    giveDefaultName(TypeCode);
}

// The first flag set in this order decides. It differs from the order in kindForPropertyWindow:
// with MultiLine and DateField both set, the page gets a textarea while the property window shows
// Date.
WebDocumentNodeTextEdit::EKind WebDocumentNodeTextEdit::kindForHtml() const
{
    if (MultiLine)
        return EK_MULTILINE;
    if (Numeric)
        return EK_NUMERIC;
    if (PasswordField)
        return EK_PASSWORD;
    if (EmailField)
        return EK_EMAIL;
    if (DateField)
        return EK_DATE;
    return EK_TEXT;
}

WebDocumentNodeTextEdit::EKind WebDocumentNodeTextEdit::kindForPropertyWindow() const
{
    if (DateField)
        return EK_DATE;
    if (EmailField)
        return EK_EMAIL;
    if (Numeric)
        return EK_NUMERIC;
    if (MultiLine)
        return EK_MULTILINE;
    if (PasswordField)
        return EK_PASSWORD;
    return EK_TEXT;
}

// --- attributes ---

void WebDocumentNodeTextEdit::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    kem::io::IAttributes& out = *attributes;
    const SPass pass(options);
    out.addStringW("Value", Value.c_str());
    out.addStringW("Tooltip", Tooltip.c_str());
    out.addStringW("Placeholder", Placeholder.c_str());
    // The property window gets one choice; other passes get the five flags one by one, so a
    // combination of them survives saving and loading.
    if (pass.grid)
        out.addEnum("Type", kindForPropertyWindow(), kindLabels);
    else
    {
        out.addBool("MultiLine", MultiLine);
        out.addBool("PasswordField", PasswordField);
        out.addBool("Numeric", Numeric);
        out.addBool("EmailField", EmailField);
        out.addBool("DateField", DateField);
    }
    out.addBool("Enabled", Enabled);
    out.addBool("ReadOnly", ReadOnly);
    out.addBool("Required", Required);
    // These keys depend on the flags, not on the ranked kind. Reading takes them whenever they are
    // present, whatever the flags say.
    if (!MultiLine && !Numeric)
        out.addInt("MaxLength", MaxLength);
    if (Numeric)
    {
        out.addInt("MinValue", MinValue);
        out.addInt("MaxValue", MaxValue);
        out.addStringW("StepValue", StepValue.c_str());
    }
    serializeFont(out, options);
    serializeNameAndBase(attributes, options);
}

void WebDocumentNodeTextEdit::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    kem::io::IAttributes& in = *attributes;
    readText(in, "Value", Value);
    readText(in, "Tooltip", Tooltip);
    readText(in, "Placeholder", Placeholder);
    readBool(in, "Enabled", Enabled);
    readBool(in, "ReadOnly", ReadOnly);
    readBool(in, "Required", Required);
    readBool(in, "MultiLine", MultiLine);
    readBool(in, "PasswordField", PasswordField);
    readBool(in, "Numeric", Numeric);
    readBool(in, "EmailField", EmailField);
    readBool(in, "DateField", DateField);
    // A negative length becomes 0, which stands for no limit: writeHTML then leaves maxlength out.
    if (const s32 at = in.indexOf("MaxLength"); at >= 0)
        MaxLength = std::clamp(in.getInt(at), 0, largestLength);
    // Read after the single flags, so that a choice from the property window overrides them. It
    // leaves at most one flag set; Text, or an index outside the list, clears all five.
    if (const s32 at = in.indexOf("Type"); at >= 0)
    {
        const s32 kind = in.getInt(at);
        MultiLine = kind == EK_MULTILINE;
        PasswordField = kind == EK_PASSWORD;
        Numeric = kind == EK_NUMERIC;
        EmailField = kind == EK_EMAIL;
        DateField = kind == EK_DATE;
    }
    // Each bound is limited on its own, and a minimum above the maximum is kept as read. writeHTML
    // checks the pair before it writes it.
    if (const s32 at = in.indexOf("MinValue"); at >= 0)
        MinValue = std::clamp(in.getInt(at), -largestLength, largestLength);
    if (const s32 at = in.indexOf("MaxValue"); at >= 0)
        MaxValue = std::clamp(in.getInt(at), -largestLength, largestLength);
    // Kept as text and not as a number, so that steps such as "0.5" or "any" reach the page as
    // typed.
    if (const s32 at = in.indexOf("StepValue"); at >= 0)
        StepValue = in.getStringW(at).trim();
    deserializeFont(in, options);
    deserializeNameAndBase(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeTextEdit::clone()
{
    return cloneElement(*this);
}

// --- HTML ---

void WebDocumentNodeTextEdit::writeCommonFlags(WebSitePublisher& out)
{
    // Each piece ends with a blank, so that whatever attribute the caller writes next stands apart
    // from it.
    if (!Placeholder.empty())
    {
        out.write(" placeholder=\"");
        writeAttributeText(out, Placeholder);
        out.write("\" ");
    }
    // Browsers do not send a disabled field with the form, but they do send a read-only one.
    if (!Enabled)
        out.write("disabled=\"disabled\" ");
    if (ReadOnly)
        out.write("readonly=\"readonly\" ");
    if (Required)
        out.write("required=\"required\" ");
}

stringw WebDocumentNodeTextEdit::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    WebSitePublisher& out = *publisher;
    writeBefore(out);
    const EKind kind = kindForHtml();
    if (kind == EK_MULTILINE)
    {
        out.write("<textarea name=\"");
        writeAttributeText(out, Name);
        out.write("\" title=\"");
        writeAttributeText(out, Tooltip);
        out.write("\" ");
        writeCommonFlags(out);
        out.write("cols=\"");
        // Estimates the character grid from the pixel size, at 10 pixels a column and 20 a row:
        // 150 by 30 gives 15 columns and 1 row. HTML wants both above zero, hence the lower bound
        // of 1.
        writeNumber(out, std::clamp(LayoutSize.Width / 10, 1, 10000));
        out.write("\" rows=\"");
        writeNumber(out, std::clamp(LayoutSize.Height / 20, 1, 10000));
        out.write("\" ");
        writeStyle(out, true, true, &Font);
        writeTagEnd(out, ">");
        // The browser drops one line break right after the start tag: a
        // value that begins with one keeps it only behind another.
        if (!Value.empty() && (Value[0] == u'\n' || Value[0] == u'\r'))
            out.write("\n");
        // Escaped, so that no "</textarea>" in it ends the area.
        writeAttributeText(out, Value);
        // The end tag follows the value directly, because a blank or line break before it would
        // become part of the text.
        out.write("</textarea>\n");
        writeChildrenHTML(file, publisher);
        return stringw();
    }

    // Indexed by kind, in the order of EKind. The multiline entry is an empty placeholder, since
    // that kind has returned above. The other openers end inside the value attribute, which the
    // next writes fill and close.
    static const char* const openers[] = {"<input type=\"text\" value=\"",     "",
                                          "<input type=\"password\" value=\"", "<input type=\"number\" value=\"",
                                          "<input type=\"email\" value=\"",    "<input type=\"date\" value=\""};
    out.write(openers[kind]);
    writeAttributeText(out, Value);
    out.write("\" title=\"");
    writeAttributeText(out, Tooltip);
    out.write("\" name=\"");
    writeAttributeText(out, Name);
    out.write("\" ");
    writeCommonFlags(out);
    // A length limit is valid HTML only on the kinds that take free text.
    if (MaxLength != 0 && kind != EK_NUMERIC && kind != EK_DATE)
    {
        out.write("maxlength=\"");
        writeNumber(out, MaxLength);
        out.write("\" ");
    }
    // With the multiline kind gone, Numeric comes first in kindForHtml, so testing the flag here
    // is the same as testing for the number input.
    if (Numeric)
    {
        // The range is written as a pair or not at all: 1 and 10 give both attributes, 10 and 1
        // give none. A maximum of 0 counts as no range.
        if (MinValue != MaxValue && MaxValue != 0 && MinValue < MaxValue)
        {
            out.write("min=\"");
            writeNumber(out, MinValue);
            out.write("\" max=\"");
            writeNumber(out, MaxValue);
            out.write("\" ");
        }
        if (!StepValue.empty())
        {
            out.write("step=\"");
            writeAttributeText(out, StepValue);
            out.write("\" ");
        }
    }
    writeStyle(out, true, false, &Font);
    writeTagEnd(out, " >\n");
    writeChildrenHTML(file, publisher);
    return stringw();
}

// --- drawing ---

void WebDocumentNodeTextEdit::drawContent(kem::render::WebRenderer& renderer, const recti& rect)
{
    if (Value.empty() && !Placeholder.empty())
    {
        // A copy, so that the grey of the hint does not change the field's own font.
        kem::render::TextStyle hint = Font;
        hint.color = placeholderColor;
        if (MultiLine)
        {
            // Text drawn from the top left corner may run past the box, so it is clipped, and the
            // clip must be reset before anything else is drawn.
            renderer.setClipRect(rect);
            renderer.drawText(rect.x1, rect.y1, hint, Placeholder);
            renderer.resetClip();
        }
        else
            drawLineOfText(renderer, rect, rect.x1 + 1, hint, Placeholder);
    }
    if (Value.empty())
        return;
    if (MultiLine || PasswordField)
    {
        renderer.setClipRect(rect);
        // MultiLine wins over PasswordField, as in kindForHtml: with both set, the value is drawn
        // as plain text, just as the published textarea shows it.
        renderer.drawText(rect.x1, rect.y1, Font, MultiLine ? Value : stars(Value));
        renderer.resetClip();
    }
    else
        drawLineOfText(renderer, rect, rect.x1 + 1, Font, Value);
}

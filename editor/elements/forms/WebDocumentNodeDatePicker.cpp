/*
 * Keeps a date input's value and range as text, publishes them as attributes of an input of type
 * date and draws an imitation of it in the editor. Dates read from an attribute list pass through
 * checkedDate, so after loading each is either empty or has the year-month-day form. Writing and
 * drawing rely on that and do not check again.
 */
#include "elements/forms/WebDocumentNodeDatePicker.h"

#include "elements/support/ElementCopy.h"

#include "core/attributes/IAttributes.h"
#include "core/threads/kemClock.h"
#include "model/element/ElementAttributes.h"
#include "model/output/WebSitePublisher.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <cstdio>

using kem::s32;
using kem::u32;
using kem::core::recti;
using kem::core::stringw;
using namespace elementattributes;

namespace
{
bool hasDateForm(const stringw& text)
{
    // The length is tested first, so the loop can index ten characters without a further check.
    if (text.size() != 10)
        return false;
    for (u32 i = 0; i < 10; ++i)
    {
        // Places 4 and 7 hold the dashes, the other eight a digit. "2024-2-003" fails at place 6,
        // where a dash stands instead of a digit...
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != u'-' : (text[i] < u'0' || text[i] > u'9'))
            return false;
    }
    return true;
}

// Today's local date in the form a date input holds.
stringw todaysDate()
{
    const kem::core::SLocalDate today = kem::core::localDate();
    char text[32];
    // Month and day are padded to two digits, as hasDateForm demands: 7 March 2024 gives
    // 2024-03-07.
    std::snprintf(text, sizeof text, "%d-%02d-%02d", today.year, today.month, today.day);
    return stringw(text);
}

constexpr s32 datePicture = 8;
} // namespace

WebDocumentNodeDatePicker::WebDocumentNodeDatePicker(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = {120, 25};
    useWhiteBox();
    giveDefaultName(TypeCode);
}

stringw WebDocumentNodeDatePicker::checkedDate(const stringw& text, const char16_t* fallback)
{
    // Empty means no date and is kept. Text of blanks alone is not empty here: it is trimmed to
    // nothing, fails the form test and gives the fallback.
    if (text.empty())
        return text;
    stringw trimmed = text;
    trimmed.trim();
    return hasDateForm(trimmed) ? trimmed : stringw(fallback);
}

void WebDocumentNodeDatePicker::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("Value", Value.c_str());
    attributes->addStringW("Min", Min.c_str());
    attributes->addStringW("Max", Max.c_str());
    attributes->addBool("Enabled", Enabled);
    serializeFont(*attributes, options);
    serializeNameAndBase(attributes, options);
}

void WebDocumentNodeDatePicker::deserializeAttributes(kem::io::IAttributes* attributes,
                                                      const SAttributeOptions* options)
{
    if (!attributes)
        return;
    kem::io::IAttributes& in = *attributes;
    // A value without the form of a date becomes today's date, while an empty one stays empty. A
    // missing key leaves the member alone.
    if (const s32 at = in.indexOf("Value"); at >= 0)
        Value = checkedDate(in.getStringW(at), todaysDate().c_str());
    if (const s32 at = in.indexOf("Min"); at >= 0)
        Min = checkedDate(in.getStringW(at), u"1900-01-01");
    if (const s32 at = in.indexOf("Max"); at >= 0)
        Max = checkedDate(in.getStringW(at), u"2090-01-31");
    readBool(in, "Enabled", Enabled);
    deserializeFont(in, options);
    deserializeNameAndBase(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeDatePicker::clone()
{
    return cloneElement(*this);
}

stringw WebDocumentNodeDatePicker::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    WebSitePublisher& out = *publisher;
    writeBefore(out);
    writeControlStart(out, "<input type=\"date\"", {}, Enabled);
    // Pairs each attribute with a reference to its member, so no text is copied. The opener brings
    // the leading space and the opening quote; the loop adds the closing one.
    const struct
    {
        const char* opener;
        const stringw& date;
    } dates[] = {{" value=\"", Value}, {" min=\"", Min}, {" max=\"", Max}};
    for (const auto& date : dates)
    {
        // An empty date gets no attribute at all, which leaves that end of the range open or the
        // field blank.
        if (date.date.empty())
            continue;
        out.write(date.opener);
        writeAttributeText(out, date.date);
        out.write("\" ");
    }
    writeStyle(out, true, true, &Font);
    writeTagEnd(out, " />\n");
    writeChildrenHTML(file, publisher);
    return stringw();
}

void WebDocumentNodeDatePicker::drawContent(kem::render::WebRenderer& renderer, const recti& rect)
{
    // The pattern is shown in the editor only; writeHTML publishes nothing for an empty value.
    drawLineOfText(renderer, rect, rect.x1 + 1, Font, Value.empty() ? stringw(u"dd.mm.yyyy") : Value);
    // The picture sits 3 pixels from the right edge and is centred in height: 16 pixels high in a
    // box of 25 it starts 4 below the top. Without a picture the text stands alone.
    if (kem::render::WebImage* picture = renderer.getBuiltInImage(datePicture))
        renderer.drawImage(rect.x2 - picture->getWidth() - 3, rect.y1 + (rect.getHeight() - picture->getHeight()) / 2,
                           picture);
}

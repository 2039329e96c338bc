/*
 * Keeps a drop-down list's items and its selected index, saves and loads them as numbered
 * attribute rows, and publishes them as a select with options. The selection is an index into
 * Items, so it has to be read after the items and checked before use, which hasSelectedItem does
 * for saving and drawing. What is written depends on the pass: a bare index where no one reads
 * labels, otherwise a choice among the values.
 */
#include "elements/forms/WebDocumentNodeComboBox.h"

#include "elements/support/ElementCopy.h"
#include "elements/support/NumberedRows.h"

#include "core/attributes/IAttributes.h"
#include "model/element/ElementAttributes.h"
#include "model/output/WebSitePublisher.h"
#include "render/WebRenderer.h"

#include <string>
#include <vector>

using kem::s32;
using kem::u32;
using kem::core::recti;
using kem::core::stringw;
using namespace elementattributes;

WebDocumentNodeComboBox::WebDocumentNodeComboBox(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = {120, 25};
    useWhiteBox();
    giveDefaultName(TypeCode);
}

void WebDocumentNodeComboBox::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    kem::io::IAttributes& out = *attributes;
    const SPass pass(options);
    out.addStringW("Tooltip", Tooltip.c_str());
    out.addBool("Enabled", Enabled);
    serializeFont(out, options);
    // By index wherever no one reads a label: values may repeat or be empty,
    // and a snapshot (undo, copy) must bring back the very item.
    if (!pass.labels)
        out.addInt("SelectedItem", SelectedItem);
    else
    {
        // Holds pointers into the items' own strings, so Items must not change until addEnum has
        // been called.
        std::vector<const char16_t*> choices;
        for (const SComboItem& item : Items)
            choices.push_back(item.value.c_str());
        // The empty choice stands for no selection and comes after the last item: with two items
        // it has index 2. The null ends the list.
        choices.push_back(u"");
        choices.push_back(nullptr);
        out.addEnum("SelectedItem", hasSelectedItem() ? Items[static_cast<u32>(SelectedItem)].value.c_str() : u"",
                    choices.data());
    }
    // With two items the property grid gets three pairs, the other passes two.
    const s32 pairs = static_cast<s32>(Items.size()) + (pass.grid ? 1 : 0);
    for (s32 n = 1; n <= pairs; ++n)
    {
        const bool real = n <= static_cast<s32>(Items.size());
        const SComboItem empty;
        const SComboItem& item = real ? Items[static_cast<u32>(n - 1)] : empty;
        out.addStringW(numberedKey("ItemName", n).c_str(), item.name.c_str());
        out.addStringW(numberedKey("ItemValue", n).c_str(), item.value.c_str());
    }
    serializeNameAndBase(attributes, options);
}

void WebDocumentNodeComboBox::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    kem::io::IAttributes& in = *attributes;
    const SPass pass(options);
    readText(in, "Tooltip", Tooltip);
    readBool(in, "Enabled", Enabled);
    deserializeFont(in, options);

    // The items are rebuilt from nothing, so a list without item rows leaves the box empty.
    Items.clear();
    readNumberedRows(in, "ItemName",
                     [&in, this](s32 n, s32 nameAt)
                     {
                         SComboItem item;
                         item.name = in.getStringW(nameAt);
                         readText(in, numberedKey("ItemValue", n), item.value);
                         // One filled text is enough to make an item. A pair with both empty is
                         // not added, which drops the grid's spare pair when the user leaves it
                         // blank.
                         if (item.name.empty() && item.value.empty())
                             return false;
                         Items.push_back(item);
                         return true;
                     });
    const s32 selected = in.indexOf("SelectedItem");
    // Without the key the first item is selected.
    SelectedItem = selected >= 0 ? in.getInt(selected) : 0;
    // With two items an index of 2 becomes -1, no selection. In the file pass an index out of
    // range is kept as read, so code using it must go through hasSelectedItem.
    if (!pass.file && SelectedItem >= static_cast<s32>(Items.size()))
        SelectedItem = -1;
    deserializeNameAndBase(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeComboBox::clone()
{
    return cloneElement(*this);
}

stringw WebDocumentNodeComboBox::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    WebSitePublisher& out = *publisher;
    writeBefore(out);
    writeControlStart(out, "<select", {{"title", Tooltip}}, Enabled);
    writeStyle(out, true, true, &Font);
    writeTagEnd(out, " >\n");
    for (u32 i = 0; i < Items.size(); ++i)
    {
        out.write("<option value=\"");
        writeAttributeText(out, Items[i].value);
        out.write("\"");
        // An index of -1 marks no option, and a browser then shows the first one.
        if (static_cast<s32>(i) == SelectedItem)
            out.write(" selected=\"selected\"");
        out.write(">");
        // Escaped as in an attribute: a line break stays one (an option shows
        // no markup).
        writeAttributeText(out, Items[i].name);
        out.write("</option>\n");
    }
    out.write("</select>\n");
    writeChildrenHTML(file, publisher);
    return stringw();
}

void WebDocumentNodeComboBox::drawContent(kem::render::WebRenderer& renderer, const recti& rect)
{
    if (hasSelectedItem())
        drawLineOfText(renderer, rect, rect.x1 + 1, Font, Items[static_cast<u32>(SelectedItem)].name);
    // The button takes the right 20 pixels: from 0 to 120 it starts at 100. In a box narrower than
    // 21 that would start at or beyond the left edge, so it starts one pixel inside instead.
    const s32 left = rect.getWidth() < 21 ? rect.x1 + 1 : rect.x2 - 20;
    drawNativeControlIn(renderer, rect, recti(left, rect.y1, rect.x2, rect.y2), 3);
}

/*
 * Lets a property window edit a pane's shadow record as if it were an element's attributes. For
 * display, serializeAttributes writes the pane's record into an attribute set; for an edit,
 * deserializeAttributes copies the record, lets read change the copy, stores it in the pane and
 * then has the pane apply it to the selection. Both adapters follow this path and differ in their
 * records, ranges and starting values. Once forgetPane has cleared the pane pointer, both
 * directions do nothing.
 */
#include "dialogs/ShadowAdapters.h"

#include "core/attributes/IAttributes.h"
#include "dialogs/BoxShadowDialog.h"
#include "dialogs/TextShadowDialog.h"

#include "ui/properties/PropertyWindow.h"

#include <wx/sizer.h>

#include <algorithm>

using kem::s32;
using kem::u32;
using kem::io::IAttributes;

namespace
{
// Reads name clamped into low..high into field; nothing when absent.
template <class T> void readClamped(IAttributes& attributes, const char* name, s32 low, s32 high, T& field)
{
    if (attributes.existsAttribute(name))
        field = static_cast<T>(std::clamp(attributes.getInt(name), low, high));
}

// The low 24 bits come from the colour row and the top byte from the alpha row: 0x00102030 with
// alpha 150 gives 0x96102030. Without "Alpha" the colour's own top byte stays.
void readColour(IAttributes& attributes, u32& colour)
{
    if (attributes.existsAttribute("Color"))
        colour = attributes.getColor("Color");
    // The alpha row alone decides the alpha, whatever the colour row held.
    if (attributes.existsAttribute("Alpha"))
        colour = (colour & 0x00ffffffu) | static_cast<u32>(std::clamp(attributes.getInt("Alpha"), 0, 255)) << 24;
}

void writeColour(u32 colour, IAttributes& attributes)
{
    // The colour goes out whole, and its top byte again as a row of its own: 0x96102030 gives an
    // "Alpha" of 150.
    attributes.addColor("Color", colour);
    attributes.addInt("Alpha", static_cast<s32>(colour >> 24));
}
} // namespace

PropertyWindow* fillShadowPane(wxWindow& pane, IPropertyWindowChangeReceiver& receiver)
{
    // The pane, as parent window, destroys this property window, and SetSizer below hands it the
    // sizer too, so a caller must not delete what is returned.
    auto* properties = new PropertyWindow(&pane, 1, pane.FromDIP(wxSize(200, 100)), true, false, true, false);
    properties->setChangeReceiver(&receiver);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(properties, 1, wxEXPAND | wxALL, 0);
    pane.SetSizer(sizer);
    // The size the pane is made with is where it starts, not the least it
    // needs: as a minimum it kept the docking layout's frame 400 pixels
    // square, over most of the page, whatever size the owner gave it.
    pane.SetMinSize(wxDefaultSize);
    pane.CentreOnParent(wxBOTH);
    return properties;
}

WebBoxShadowDeserializer::WebBoxShadowDeserializer(BoxShadowDialog* pane) : pane(pane) {}

WebBoxShadowDeserializer::~WebBoxShadowDeserializer() = default;

void WebBoxShadowDeserializer::write(const SBoxShadow& shadow, IAttributes& attributes)
{
    // Written even while the shadow is off: read refuses a set without it, and the row is what
    // switches the shadow on again.
    attributes.addBool("Enabled", shadow.enabled);
    if (!shadow.enabled)
        return;
    writeColour(shadow.color, attributes);
    attributes.addInt("BlurRadius", shadow.blur);
    attributes.addInt("SpreadRadius", shadow.spread);
    attributes.addInt("OffsetX", shadow.offsetX);
    attributes.addInt("OffsetY", shadow.offsetY);
}

bool WebBoxShadowDeserializer::read(IAttributes& attributes, SBoxShadow& shadow)
{
    if (!attributes.existsAttribute("Enabled"))
        return false;
    const bool enabled = attributes.getBool("Enabled");
    // Taken only on the step from off to on with all four measures at zero, where the shadow would
    // otherwise have no offset, blur or spread to show. A shadow switched off with offsetX 3 does
    // not come here and keeps its 3 unless the set holds another value.
    if (enabled && !shadow.enabled && shadow.offsetX == 0 && shadow.offsetY == 0 && shadow.spread == 0 &&
        shadow.blur == 0)
    {
        shadow.enabled = true;
        shadow.offsetX = 5;
        shadow.offsetY = 5;
        shadow.blur = 4;
        shadow.spread = 0;
        // Keeps the low 24 bits and replaces the top byte: 0x00ff0000 becomes 0x96ff0000.
        shadow.color = (shadow.color & 0x00ffffffu) | 150u << 24;
        return true;
    }
    // Switching off with a set that holds only "Enabled" changes just this flag, so the old
    // measures are still there when the shadow is switched on again.
    shadow.enabled = enabled;
    // An entry out of range goes to the nearest limit: 75 is stored as 60, -75 as -60.
    readClamped(attributes, "OffsetX", -60, 60, shadow.offsetX);
    readClamped(attributes, "OffsetY", -60, 60, shadow.offsetY);
    readClamped(attributes, "SpreadRadius", -35, 35, shadow.spread);
    readClamped(attributes, "BlurRadius", 0, 25, shadow.blur);
    readColour(attributes, shadow.color);
    return true;
}

void WebBoxShadowDeserializer::serializeAttributes(IAttributes* attributes, const SAttributeOptions*)
{
    if (attributes && pane)
        write(pane->getShadow(), *attributes);
}

void WebBoxShadowDeserializer::deserializeAttributes(IAttributes* attributes, const SAttributeOptions*)
{
    if (!attributes || !pane)
        return;
    // The present record is the starting point, so that rows missing from the set keep their
    // values.
    SBoxShadow shadow = pane->getShadow();
    if (!read(*attributes, shadow))
        return;
    pane->setShadow(shadow);
    pane->applyToSelection();
}

WebShadowTextDeserializer::WebShadowTextDeserializer(TextShadowDialog* pane) : pane(pane) {}

WebShadowTextDeserializer::~WebShadowTextDeserializer() = default;

void WebShadowTextDeserializer::write(const STextShadow& shadow, IAttributes& attributes)
{
    attributes.addBool("Enabled", shadow.enabled);
    if (!shadow.enabled)
        return;
    writeColour(shadow.colour, attributes);
    attributes.addInt("BlurRadius", shadow.blurRadius);
    attributes.addInt("OffsetX", shadow.offsetX);
    attributes.addInt("OffsetY", shadow.offsetY);
}

bool WebShadowTextDeserializer::read(IAttributes& attributes, STextShadow& shadow)
{
    if (!attributes.existsAttribute("Enabled"))
        return false;
    const bool enabled = attributes.getBool("Enabled");
    if (enabled && !shadow.enabled && shadow.offsetX == 0 && shadow.offsetY == 0 && shadow.blurRadius == 0)
    {
        shadow.enabled = true;
        shadow.offsetX = 2;
        shadow.offsetY = 2;
        shadow.blurRadius = 2;
        // Opaque, where the box shadow starts at alpha 150; the colour held before stays in the
        // low 24 bits.
        shadow.colour = (shadow.colour & 0x00ffffffu) | 0xff000000u;
        return true;
    }
    shadow.enabled = enabled;
    // Offsets begin at 0 here: an entry of -10 is stored as 0, though the box shadow would keep
    // it.
    readClamped(attributes, "OffsetX", 0, 60, shadow.offsetX);
    readClamped(attributes, "OffsetY", 0, 60, shadow.offsetY);
    readClamped(attributes, "BlurRadius", 0, 25, shadow.blurRadius);
    readColour(attributes, shadow.colour);
    return true;
}

void WebShadowTextDeserializer::serializeAttributes(IAttributes* attributes, const SAttributeOptions*)
{
    if (attributes && pane)
        write(pane->getShadow(), *attributes);
}

void WebShadowTextDeserializer::deserializeAttributes(IAttributes* attributes, const SAttributeOptions*)
{
    if (!attributes || !pane)
        return;
    STextShadow shadow = pane->getShadow();
    if (!read(*attributes, shadow))
        return;
    // The order matters: applyToSelection takes no argument and sends the pane's stored record, so
    // applying first would send the values from before the edit.
    pane->setShadow(shadow);
    pane->applyToSelection();
}

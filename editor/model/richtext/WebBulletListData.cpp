/*
 * Holds the list facts of a text span, reads and writes them as attributes, and finds the data of
 * an item in a tree. The item id ties together the spans of one item, while the object's own Id
 * names the list element in the page. Changes of level and kind can be undone; the symbol and the
 * item id are set without a record.
 */
#include "model/richtext/WebBulletListData.h"

#include "core/attributes/IAttributes.h"
#include "model/tree/UndoManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

using kem::s32;
using kem::u32;
using kem::core::stringc;

WebBulletListData::WebBulletListData(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo) {}

WebBulletListData::~WebBulletListData() = default;

void WebBulletListData::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addInt("BulletCharacterSymbol", static_cast<s32>(BulletCharacterSymbol));
    attributes->addInt("BulletLevel", BulletLevel);
    attributes->addInt("BulletListItemId", BulletListItemId);
    attributes->addBool("BulletListUnordered", BulletListUnordered);
    WebHierarchicalElement::serializeAttributes(attributes, options);
}

void WebBulletListData::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    // Cut to one UTF-16 unit: 0x125CF in the file becomes 0x25CF.
    BulletCharacterSymbol =
        static_cast<char16_t>(static_cast<u32>(attributes->getInt("BulletCharacterSymbol")) & 0xFFFFu);
    // A missing key replaces the constructor's value too: the level becomes 0, not 1, and the list
    // below becomes ordered.
    BulletLevel = attributes->getInt("BulletLevel");
    BulletListItemId = attributes->getInt("BulletListItemId");
    BulletListUnordered = attributes->getBool("BulletListUnordered");
    WebHierarchicalElement::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebBulletListData::clone()
{
    // Unlike other clones the copy keeps the fresh Id its constructor gave it:
    // the list element's HTML id is made from the Id, and two lists must not
    // share one.
    auto* copy = new WebBulletListData();
    // These fields are all that is copied here: the copy starts without a parent, and the source's
    // children and base attributes stay behind. It equals its source although the Ids differ.
    copy->BulletCharacterSymbol = BulletCharacterSymbol;
    copy->BulletLevel = BulletLevel;
    copy->BulletListItemId = BulletListItemId;
    copy->BulletListUnordered = BulletListUnordered;
    return copy;
}

bool WebBulletListData::equals(const WebBulletListData* other) const
{
    return other && other->BulletCharacterSymbol == BulletCharacterSymbol && other->BulletLevel == BulletLevel &&
           other->BulletListItemId == BulletListItemId && other->BulletListUnordered == BulletListUnordered;
}

s32 WebBulletListData::getIndent() const
{
    // The level is read from the project file unchecked: saturate instead of
    // overflowing.
    const kem::s64 indent = static_cast<kem::s64>(BulletLevel) * IndentPerLevel;
    return static_cast<s32>(
        std::clamp<kem::s64>(indent, std::numeric_limits<s32>::min(), std::numeric_limits<s32>::max()));
}

stringc WebBulletListData::getListElementId() const
{
    // The Id's bits as unsigned hexadecimal, as "%x" gives them.
    char digits[16];
    // 32 bits need at most 8 digits, so the buffer suffices and the conversion can't fail. It
    // writes no terminating zero, hence the append by length. An Id of -1 gives "ffffffff".
    const auto result = std::to_chars(digits, digits + sizeof(digits), static_cast<u32>(Id), 16);
    stringc id(BulletListUnordered ? "ul_" : "ol_");
    id.append(digits, static_cast<u32>(result.ptr - digits));
    return id;
}

void WebBulletListData::setBulletLevel(s32 level, UndoManager* undo)
{
    if (level == BulletLevel)
        return;
    // Recorded before the assignment, while the field still holds the old value. The undo manager
    // also gets the field's address, so the entry refers to this very object.
    if (undo)
        undo->addIntChange(UndoManager::EUK_INT, this, BulletLevel, level, &BulletLevel);
    BulletLevel = level;
}

void WebBulletListData::setUnordered(bool unordered, UndoManager* undo)
{
    if (unordered == BulletListUnordered)
        return;
    if (undo)
        undo->addBoolChange(UndoManager::EUK_BOOL, this, BulletListUnordered, unordered, &BulletListUnordered);
    BulletListUnordered = unordered;
}

WebBulletListData* findBulletListDataByItemId(WebHierarchicalElement* element, s32 itemId)
{
    if (!element)
        return nullptr;
    // The type code is compared before the cast, as the tree holds elements of other classes.
    if (element->getType() == WebBulletListData::TypeCode)
    {
        auto* data = static_cast<WebBulletListData*>(element);
        // Data with another id doesn't end the search: its children are still looked through.
        // Asking for -1 finds data that was never given an item.
        if (data->getBulletListItemId() == itemId)
            return data;
    }
    for (WebHierarchicalElement* child : element->getChildren())
        if (WebBulletListData* found = findBulletListDataByItemId(child, itemId))
            return found;
    return nullptr;
}

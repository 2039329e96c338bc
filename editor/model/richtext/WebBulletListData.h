#pragma once

#include "model/tree/ElementClass.h"
#include "model/tree/WebHierarchicalElement.h"

// Marks the text spans of one list item ("bldt", a child of each span): the
// list kind, the nesting level, the bullet character and the item it belongs
// to. All spans of one item carry data with the same item id.
class WebBulletListData : public ElementClass<WebBulletListData, WebHierarchicalElement, ElementType::BulletListData>
{
public:
    // A black circle.
    static constexpr char16_t DefaultBulletCharacterSymbol = 0x25CF;
    // Pixels of indent per level.
    static constexpr kem::s32 IndentPerLevel = 30;

    explicit WebBulletListData(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebBulletListData() override;

    // "BulletCharacterSymbol", "BulletLevel", "BulletListItemId",
    // "BulletListUnordered", then the base attributes. Reading takes the four
    // keys without presence test (missing: 0 and false).
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // A new object with the four fields and a fresh Id of its own.
    WebHierarchicalElement* clone() override;

    // Same four fields; the Id is not compared. False for null.
    bool equals(const WebBulletListData* other) const;

    char16_t getBulletCharacterSymbol() const { return BulletCharacterSymbol; }
    kem::s32 getBulletLevel() const { return BulletLevel; }
    kem::s32 getBulletListItemId() const { return BulletListItemId; }
    bool isUnordered() const { return BulletListUnordered; }
    // BulletLevel times IndentPerLevel, saturated to the s32 range.
    kem::s32 getIndent() const;
    // "ul_" or "ol_" followed by the Id in lower-case hexadecimal ("ul_1f").
    kem::core::stringc getListElementId() const;

    void setBulletCharacterSymbol(char16_t symbol) { BulletCharacterSymbol = symbol; }
    void setBulletListItemId(kem::s32 itemId) { BulletListItemId = itemId; }
    // Each records its change in `undo` (may be null); nothing when unchanged.
    // No lower bound on the level: the text element keeps it at 1 or above.
    void setBulletLevel(kem::s32 level, UndoManager* undo);
    void setUnordered(bool unordered, UndoManager* undo);

private:
    char16_t BulletCharacterSymbol = DefaultBulletCharacterSymbol;
    kem::s32 BulletLevel = 1;
    kem::s32 BulletListItemId = -1;
    bool BulletListUnordered = true;
};

// The first bullet data with this item id in element's subtree (the element
// included, depth first, children in order); null when none or element null.
WebBulletListData* findBulletListDataByItemId(WebHierarchicalElement* element, kem::s32 itemId);

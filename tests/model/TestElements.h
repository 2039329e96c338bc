/*
 * Gives tree and undo tests an element whose type and answers the test chooses by setting public
 * fields, without any real page element behind it. Its attributes are written and read under the
 * same names, with links to other elements held as plain ids that remapIds() can redirect after a
 * copy. Elements made by addElement() belong to their parent, so releasing the tree destroys them,
 * and Alive shows whether that happened. The short type constants and the list helpers keep the
 * expectations in the tests brief.
 */
#pragma once

#include "core/attributes/IAttributes.h"
#include "model/tree/WebHierarchicalElement.h"

#include <string>
#include <utility>
#include <vector>

// The type code spelt by up to four ASCII characters, the first lowest.
inline ElementTypeCode codeOf(const std::string& text)
{
    // "ab" gives 0x6261: 'a' (0x61) in the lowest byte, 'b' (0x62) in the next. An empty text
    // gives 0 and characters after the fourth are ignored. The step through unsigned char keeps a
    // negative char from filling the higher bytes with ones.
    ElementTypeCode code = 0;
    for (size_t i = 0; i < 4 && i < text.size(); ++i)
        code |= static_cast<ElementTypeCode>(static_cast<unsigned char>(text[i])) << (8 * i);
    return code;
}

// A small element class for the tree and undo tests: any type code (with
// extra codes it also counts as), a name, a few fields the undo records can
// point into, and a count of living instances so tests see destruction.
class TestElement : public WebHierarchicalElement
{
public:
    TestElement(ElementTypeCode type, WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr,
                std::vector<ElementTypeCode> alsoOfType = {})
        : WebHierarchicalElement(parent, undo), Type(type), AlsoOfType(std::move(alsoOfType))
    {
        ++Alive;
    }
    ~TestElement() override { --Alive; }

    const kem::core::stringw& getName() const override { return Name; }
    void setName(const kem::core::stringw& name) override { Name = name; }
    ElementTypeCode getType() const override { return Type; }
    bool isOfType(ElementTypeCode code) const override
    {
        // The element's own code and what the base class accepts come first; the extra codes only
        // add to them and cannot take a type away.
        if (code == Type || WebHierarchicalElement::isOfType(code))
            return true;
        for (ElementTypeCode c : AlsoOfType)
            if (c == code)
                return true;
        return false;
    }

    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override
    {
        // The base class runs before the null check, so it is called even when there are no
        // attributes to fill.
        WebHierarchicalElement::serializeAttributes(attributes, options);
        if (!attributes)
            return;
        attributes->addStringW("Name", Name.c_str());
        // The attribute is signed: the default 0xFF000000 is stored as -16777216, and the cast in
        // deserializeAttributes() turns it back into the same colour.
        attributes->addInt("Color", static_cast<kem::s32>(Color));
        attributes->addInt("Width", Width);
        // Asks isOfType() instead of comparing Type, so an element that merely counts as a line
        // through AlsoOfType writes its two ends as well.
        if (isOfType(ElementType::Line))
        {
            attributes->addInt("FromID", FromId);
            attributes->addInt("ToID", ToId);
        }
    }
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override
    {
        WebHierarchicalElement::deserializeAttributes(attributes, options);
        if (!attributes)
            return;
        // An attribute that is absent leaves its field as it was, so a partial set changes just
        // what it names. Unlike in writing, the ids of the two ends are read whatever the type is.
        if (attributes->existsAttribute("Name"))
            Name = attributes->getStringW("Name");
        if (attributes->existsAttribute("Color"))
            Color = static_cast<kem::u32>(attributes->getInt("Color"));
        if (attributes->existsAttribute("Width"))
            Width = attributes->getInt("Width");
        if (attributes->existsAttribute("FromID"))
            FromId = attributes->getInt("FromID");
        if (attributes->existsAttribute("ToID"))
            ToId = attributes->getInt("ToID");
    }

    WebHierarchicalElement* clone() override
    {
        // The copy starts without parent or undo manager, and its first reference passes to the
        // caller, who has to drop it.
        auto* copy = new TestElement(Type, nullptr, nullptr, AlsoOfType);
        copyAttributesTo(copy);
        copyInternalsTo(copy);
        return copy;
    }

    void remapIds(const WebElementIdMap& idMap) override
    {
        // The map leads from an old id to the element that now stands for it. An id it does not
        // hold stays, so a line keeps pointing at an end that was not copied along.
        if (const auto* node = idMap.find(FromId))
            FromId = node->getValue()->getId();
        if (const auto* node = idMap.find(ToId))
            ToId = node->getValue()->getId();
    }

    bool hasChildInTextFlow() const override { return FlowChild; }
    bool acceptsDraggedChild(ElementTypeCode) const override { return AcceptsDragged; }
    kem::core::stringw getHTMLId() const override { return HtmlId; }

    // Answers as a breakpoint container would, recording what it was asked.
    void writeBreakPointRulesOf(WebHierarchicalElement& owner, kem::s32 screenWidth, kem::io::IWriteFile*,
                                WebSitePublisher*) override
    {
        RulesAskedFor.push_back({&owner, screenWidth});
    }

    struct SRulesRequest
    {
        // A plain pointer that holds no reference: use it only while the owner still lives.
        WebHierarchicalElement* Owner;
        kem::s32 ScreenWidth;
    };

    // One counter for the whole test program, changed only by construction and destruction.
    // Compare it with its value before the test's own elements were made.
    static inline int Alive = 0;

    ElementTypeCode Type;
    std::vector<ElementTypeCode> AlsoOfType;
    kem::core::stringw Name;
    kem::core::stringw Text;
    kem::u32 Color = 0xFF000000;
    kem::s32 Width = 10;
    kem::f32 Scale = 1.0f;
    bool Visible = true;
    kem::s32 FromId = 0;
    kem::s32 ToId = 0;
    bool FlowChild = false;
    bool AcceptsDragged = false;
    kem::core::stringw HtmlId;
    std::vector<SRulesRequest> RulesAskedFor;
};

inline constexpr ElementTypeCode typeDocument = ElementType::Document;
inline constexpr ElementTypeCode typeFolder = ElementType::Folder;
inline constexpr ElementTypeCode typePage = ElementType::Page;
inline constexpr ElementTypeCode typeResponsivePage = ElementType::ResponsivePage;
inline constexpr ElementTypeCode typeNode = ElementType::DocumentNode;
inline constexpr ElementTypeCode typeText = ElementType::TextNode;
inline constexpr ElementTypeCode typeLine = ElementType::Line;
inline constexpr ElementTypeCode typeTable = ElementType::Table;
inline constexpr ElementTypeCode typeCell = ElementType::TableCell;
inline constexpr ElementTypeCode typeImage = ElementType::Image;
inline constexpr ElementTypeCode typeHyperlink = ElementType::Hyperlink;
inline constexpr ElementTypeCode typeBulletData = ElementType::BulletListData;
inline constexpr ElementTypeCode typeBreakPointData = ElementType::BreakPointData;

// Makes an element under `parent` and leaves the parent as its only owner.
inline TestElement* addElement(WebHierarchicalElement* parent, ElementTypeCode type, UndoManager* undo = nullptr,
                               std::vector<ElementTypeCode> alsoOfType = {})
{
    // The parent must not be null: after the drop nothing else would hold the element, and the
    // pointer answered would be dangling.
    auto* element = new TestElement(type, parent, undo, std::move(alsoOfType));
    element->drop();
    return element;
}

inline std::vector<WebHierarchicalElement*> toVector(const WebElementList& list)
{
    // A snapshot of bare pointers, which can be compared in one expectation and does not change
    // with the tree, but does not keep the elements alive either.
    std::vector<WebHierarchicalElement*> out;
    for (WebHierarchicalElement* element : list)
        out.push_back(element);
    return out;
}

inline std::vector<WebHierarchicalElement*> childrenOf(const WebHierarchicalElement& parent)
{
    return toVector(parent.getChildren());
}

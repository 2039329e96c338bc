#pragma once

// Header only: the project file's fuzz target and benchmark use this class
// too.

#include "core/attributes/IAttributes.h"
#include "core/text/kemFileNameText.h"
#include "model/projectfile/WebSerializer.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/WebHierarchicalElement.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <cstring>
#include <utility>
#include <vector>

// Stands in for element classes that do not exist yet (pages, page elements,
// text spans) wherever whole projects are written and read: it keeps every
// attribute it reads and writes them back in the same order, so a project
// file passes through it unchanged. A set handed over by the reader is kept
// itself, as an element that keeps its attributes would; any other set is
// copied. The "Id" is the element's own either way, never among the kept
// attributes.
//
// Page kinds ("page", "prps", "psty", "midm") answer "page" (and nothing
// else of the page class), are named by
// "FileName" and make their names unique among their siblings with letter
// case ignored, as pages do. A string "ImageFile" is registered as an
// embedded file and looked up through the application renderer when read;
// a span ("span") with a "Text" reports its "FontFamily" as used; "FromID"
// and "ToID" follow renewed Ids.
class StoredAttributesElement : public WebHierarchicalElement
{
public:
    StoredAttributesElement(ElementTypeCode type, WebHierarchicalElement* parent, UndoManager* undo)
        : WebHierarchicalElement(parent, undo), Type(type)
    {
    }
    ~StoredAttributesElement() override
    {
        if (Image)
            Image->drop();
    }

    static WebHierarchicalElement* construct(ElementTypeCode code, WebHierarchicalElement* parent, UndoManager* undo)
    {
        return new StoredAttributesElement(getCreatedElementType(code), parent, undo);
    }

    static bool isPageKind(ElementTypeCode code)
    {
        return code == ElementType::Page || code == ElementType::ResponsivePage || code == ElementType::StylePage ||
               code == ElementType::MindMap;
    }

    const kem::core::stringw& getName() const override { return Name; }
    void setName(const kem::core::stringw& name) override
    {
        Name = name;
        set().setStringW(nameKey(), name.c_str());
    }
    ElementTypeCode getType() const override { return Type; }
    bool isOfType(ElementTypeCode code) const override
    {
        if (code == Type || code == ElementType::Unknown)
            return true;
        // Never the classes it is not (a text node or a page element): code
        // that has asked may cast to them.
        return isPageKind(Type) && code == ElementType::Page;
    }

    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override
    {
        WebHierarchicalElement::serializeAttributes(attributes, options);
        if (attributes)
            copyAttributes(set(), *attributes);
    }
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override
    {
        WebHierarchicalElement::deserializeAttributes(attributes, options);
        if (!attributes)
            return;
        if (options && options->has(SAttributeOptions::EAOF_SET_HANDED_OVER))
        {
            // A set handed over holds only kinds the project file carries:
            // it is kept as it is, as an element keeping its attributes
            // would, less the Id, which is the element's own.
            Stored = kem::RefPtr<kem::io::IAttributes>::share(attributes);
            while (Stored->existsAttribute("Id"))
                Stored->setStringW("Id", nullptr);
        }
        else
        {
            set().clear();
            copyAttributes(*attributes, set());
        }
        Name = set().getStringW(nameKey());
        if (isPageKind(Type) && set().existsAttribute(nameKey()))
        {
            // Pages keep file-name safe names.
            kem::core::makeFileNameFromText(Name);
            set().setStringW(nameKey(), Name.c_str());
        }
        resolveImage();
    }

    void makeNameUnique() override
    {
        if (!isPageKind(Type) || isNameUniqueAmongSiblings(Name))
            return;
        const kem::s32 dot = Name.findLast(u'.');
        const kem::core::stringw base = dot < 0 ? Name : Name.subString(0, dot);
        const kem::core::stringw extension = dot < 0 ? kem::core::stringw() : Name.subString(dot, Name.size() - dot);
        for (kem::s32 n = 1; n <= 20000; ++n)
        {
            kem::core::stringw candidate = base;
            candidate.appendNumber(n);
            candidate += extension;
            if (isNameUniqueAmongSiblings(candidate))
            {
                setName(candidate);
                return;
            }
        }
    }

    void collectEmbeddedFiles(WebSerializer& serializer, kem::s32) override
    {
        const kem::core::stringw file = set().getStringW("ImageFile");
        if (!file.empty())
            serializer.addEmbeddedFile(file, file, SEmbeddedFileName::EEF_OWNER_CAN_SUPPLY, Image);
    }

    bool getUsedFontFamily(kem::core::stringw& family) const override
    {
        if (Type != ElementType::TextSpan || set().getStringW("Text").empty())
            return false;
        family = set().getStringW("FontFamily");
        return true;
    }

    void remapIds(const WebElementIdMap& idMap) override
    {
        for (const char* key : {"FromID", "ToID"})
            if (set().existsAttribute(key))
                if (const auto* node = idMap.find(set().getInt(key)))
                    set().setInt(key, node->getValue()->getId());
    }

    kem::io::IAttributes& stored() { return set(); }
    // The picture "ImageFile" named when the element was read; not counted.
    kem::render::WebImage* image() const { return Image; }

    // Copies the attributes of the kinds the project file carries, in order.
    static void copyAttributes(const kem::io::IAttributes& from, kem::io::IAttributes& to)
    {
        using namespace kem::io;
        for (kem::s32 i = 0; i < static_cast<kem::s32>(from.getAttributeCount()); ++i)
        {
            const char* name = from.getAttributeName(i);
            if (std::strcmp(name, "Id") == 0)
                continue;
            switch (from.getAttributeType(i))
            {
            case EAT_INT:
                to.addInt(name, from.getInt(i));
                break;
            case EAT_FLOAT:
                to.addFloat(name, from.getFloat(i));
                break;
            case EAT_STRING:
            {
                const kem::core::stringw text = from.getStringW(i);
                to.addStringW(name, text.c_str(), text.size());
                break;
            }
            case EAT_BOOL:
                to.addBool(name, from.getBool(i));
                break;
            case EAT_ENUM:
                to.addEnum(name, from.getStringW(i).c_str(), static_cast<const char16_t* const*>(nullptr));
                break;
            case EAT_COLOR:
                to.addColor(name, from.getColor(i));
                break;
            case EAT_COLORF:
                to.addColorf(name, from.getColorf(i));
                break;
            case EAT_VECTOR3D:
                to.addVector3d(name, from.getVector3d(i));
                break;
            case EAT_POSITION2D:
                to.addPosition(name, from.getPosition(i));
                break;
            case EAT_RECT:
                to.addRect(name, from.getRect(i));
                break;
            case EAT_BINARY:
                // As the project file gives it back: a string of its text.
                to.addString(name, from.getString(i).c_str());
                break;
            default:
                break;
            }
        }
    }

private:
    kem::io::IAttributes& set() const
    {
        if (!Stored)
            Stored = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        return *Stored;
    }
    const char* nameKey() const { return isPageKind(Type) ? "FileName" : "Name"; }

    bool isNameUniqueAmongSiblings(const kem::core::stringw& name) const
    {
        if (!getParent())
            return true;
        for (const WebHierarchicalElement* sibling : getParent()->getChildren())
            if (sibling != this && sibling->getName().equalsIgnoreCase(name))
                return false;
        return true;
    }

    void resolveImage()
    {
        kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
        const kem::core::stringw file = set().getStringW("ImageFile");
        kem::render::WebImage* image = renderer && !file.empty() ? renderer->getImage(file, true) : nullptr;
        if (image)
            image->grab();
        if (Image)
            Image->drop();
        Image = image;
    }

    ElementTypeCode Type;
    // Made when first used: a loaded element keeps the set it was read into.
    mutable kem::RefPtr<kem::io::IAttributes> Stored;
    kem::core::stringw Name;
    kem::render::WebImage* Image = nullptr;
};

// Registers StoredAttributesElement for the codes given (the page kinds and
// a few page elements by default) for one scope, and puts back what was
// registered before.
class ScopedStoredElementTypes
{
public:
    explicit ScopedStoredElementTypes(const std::vector<ElementTypeCode>& codes = defaultCodes())
    {
        registerModelElementTypes();
        for (ElementTypeCode code : codes)
        {
            Previous.emplace_back(code, getElementTypeConstructor(code));
            registerElementType(code, &StoredAttributesElement::construct);
        }
    }
    // Last first: two codes of one kind share its constructor.
    ~ScopedStoredElementTypes()
    {
        for (auto it = Previous.rbegin(); it != Previous.rend(); ++it)
            registerElementType(it->first, it->second);
    }
    ScopedStoredElementTypes(const ScopedStoredElementTypes&) = delete;
    ScopedStoredElementTypes& operator=(const ScopedStoredElementTypes&) = delete;

    static std::vector<ElementTypeCode> defaultCodes()
    {
        return {ElementType::Page,     ElementType::ResponsivePage, ElementType::StylePage, ElementType::MindMap,
                ElementType::TextNode, ElementType::TextSpan,       ElementType::Image,     ElementType::Line,
                ElementType::Shape,    ElementType::Hyperlink};
    }

private:
    std::vector<std::pair<ElementTypeCode, ElementConstructor>> Previous;
};

#pragma once

#include "core/containers/kemArray.h"
#include "model/tree/ElementClass.h"
#include "model/tree/WebHierarchicalElement.h"

class WebBreakPointAttributeValue;

// One breakpoint ("brkp") of a page element: the values below it (its
// WebBreakPointAttributeValue children) apply while the view is narrower than
// ScreenWidth pixels. A child of the element's WebBreakPointDataContainer.
class WebBreakPoint : public ElementClass<WebBreakPoint, WebHierarchicalElement, ElementType::BreakPoint>
{
public:
    static constexpr kem::s32 DefaultScreenWidth = 240;

    explicit WebBreakPoint(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebBreakPoint() override;

    // File form (and snapshots): "ScreenWidth" and the base attributes.
    // Property-grid form: one attribute per value child, named by its kind
    // ("Visible" a bool, the others their value text); reading that form
    // replaces every child by values built from the attributes whose names
    // are kind names, and ignores the rest.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;

    kem::s32 getScreenWidth() const { return ScreenWidth; }
    void setScreenWidth(kem::s32 width) { ScreenWidth = width; }

    // Value children only, in child order; null outside the range.
    kem::s32 getValueCount() const;
    WebBreakPointAttributeValue* getValue(kem::s32 n) const;
    // The first value child of that kind, or null.
    WebBreakPointAttributeValue* findValueByKind(kem::s32 kind) const;

    // "When view is smaller than: 480px" in the UI language.
    kem::core::stringw getDisplayLabel() const;

    // Appends the sub-selector of every value child that writes CSS and that
    // `selectors` does not hold yet (exact comparison), in child order; ""
    // stands for the element itself.
    void collectSubSelectors(kem::core::array<kem::core::stringc>& selectors) const;
    // Writes the declarations of the value children whose sub-selector equals
    // `subSelector`, in child order.
    void writeCSSFor(kem::io::IWriteFile* file, WebSitePublisher* publisher, const kem::core::stringc& subSelector);

private:
    kem::s32 ScreenWidth = DefaultScreenWidth;
};

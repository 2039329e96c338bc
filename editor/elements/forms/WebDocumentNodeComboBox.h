#pragma once

#include "elements/forms/WebDocumentNodeFontFormElement.h"

// One entry of a drop-down list.
struct SComboItem
{
    // The text shown.
    kem::core::stringw name;
    // The value sent.
    kem::core::stringw value;
};

// The drop-down list of a form ("comb"): a select with its options, drawn as
// the selected item's text beside the toolkit's native drop-down button.
class WebDocumentNodeComboBox
    : public ElementClass<WebDocumentNodeComboBox, WebDocumentNodeFontFormElement, ElementType::ComboBox>
{
public:
    explicit WebDocumentNodeComboBox(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // "Tooltip", "Enabled", the font, "SelectedItem" (an int in the project
    // file, elsewhere a choice among the items' values and an empty one),
    // then the items as "ItemName<n>" / "ItemValue<n>" from 1 (the property
    // window gets one empty pair more, in which the user adds an item),
    // "Name", the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    // Without a border the browser's own border would show.
    bool needsExplicitBorderNone() const override { return true; }

    const kem::core::array<SComboItem>& getItems() const { return Items; }
    // -1 for none.
    kem::s32 getSelectedItem() const { return SelectedItem; }

private:
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;
    bool hasSelectedItem() const { return SelectedItem >= 0 && SelectedItem < static_cast<kem::s32>(Items.size()); }

    kem::core::stringw Tooltip;
    bool Enabled = true;
    kem::s32 SelectedItem = -1;
    kem::core::array<SComboItem> Items;
};

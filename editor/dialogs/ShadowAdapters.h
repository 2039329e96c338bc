#pragma once

#include "model/element/SBoxShadow.h"
#include "model/tree/WebHierarchicalElement.h"
#include "ui/view/STextShadow.h"

class BoxShadowDialog;
class IPropertyWindowChangeReceiver;
class PropertyWindow;
class TextShadowDialog;
class wxWindow;

// Fills a shadow pane with the property window that shows its adapter: one
// of its own (local refresh, no undo of its own, colours through the modal
// dialog) telling receiver of each edit, filling the pane, which is centred
// on its parent.
PropertyWindow* fillShadowPane(wxWindow& pane, IPropertyWindowChangeReceiver& receiver);

// What the box-shadow pane's property window shows instead of an element:
// the pane's record as the attributes "Enabled", "Color", "Alpha",
// "BlurRadius", "SpreadRadius", "OffsetX", "OffsetY" (only "Enabled" while
// the shadow is off); an edit read back is clamped and applied at once.
class WebBoxShadowDeserializer : public WebHierarchicalElement
{
public:
    explicit WebBoxShadowDeserializer(BoxShadowDialog* pane);
    ~WebBoxShadowDeserializer() override;

    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // The pane is going: edits after this change nothing.
    void forgetPane() { pane = nullptr; }

    static void write(const SBoxShadow& shadow, kem::io::IAttributes& attributes);
    // Reads an edit into shadow: false (nothing read) without "Enabled".
    // Switching on a shadow that is all zero gives it offsets 5, blur 4,
    // spread 0 and alpha 150 instead of what the set holds.
    static bool read(kem::io::IAttributes& attributes, SBoxShadow& shadow);

private:
    BoxShadowDialog* pane;
};

// The same for the text-shadow pane: "Enabled", "Color", "Alpha",
// "BlurRadius", "OffsetX", "OffsetY"; offsets 0 to 60, blur 0 to 25.
class WebShadowTextDeserializer : public WebHierarchicalElement
{
public:
    explicit WebShadowTextDeserializer(TextShadowDialog* pane);
    ~WebShadowTextDeserializer() override;

    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void forgetPane() { pane = nullptr; }

    static void write(const STextShadow& shadow, kem::io::IAttributes& attributes);
    // Switching on a shadow that is all zero gives it offsets 2, blur 2 and
    // alpha 255.
    static bool read(kem::io::IAttributes& attributes, STextShadow& shadow);

private:
    TextShadowDialog* pane;
};

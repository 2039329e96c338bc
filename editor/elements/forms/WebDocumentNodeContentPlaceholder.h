#pragma once

#include "model/element/WebDocumentNode.h"

// Where a page template shows the content of each page that uses it
// ("cphd"): the template's first placeholder (depth first) writes the page's
// own elements inside its div; any other one writes an empty div with its
// box. Resizing it while its height is automatic sets its minimum height,
// which it keeps under the key "MinHeight".
//
// Elements are not dropped into it (it accepts no dragged children); any
// child a project file gives it is published after the page's content, as
// the editor shows it.
class WebDocumentNodeContentPlaceholder
    : public ElementClass<WebDocumentNodeContentPlaceholder, WebDocumentNode, ElementType::ContentPlaceholder>
{
public:
    explicit WebDocumentNodeContentPlaceholder(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // The base's keys, then "MinHeight".
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    // A fixed height is resized as by the base; an automatic one keeps
    // automatic, the dragged height becoming the minimum height (one undo
    // record with the width).
    void setSize(kem::s32 width, kem::s32 height, UndoManager* undo) override;
    bool supportsMinHeight() const override { return true; }
    bool acceptsDraggedChild(ElementTypeCode code) const override;

    kem::s32 getMinHeightValue() const { return MinHeight; }
};

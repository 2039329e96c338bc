#pragma once

#include "elements/media/WebDocumentMediaNode.h"

// A PDF document shown in an inline frame ("pdfd"): the file is copied into
// the site; the canvas shows the PDF placeholder picture and the file's name.
// The page editor makes one for a dropped PDF file.
class WebDocumentNodePDF : public ElementClass<WebDocumentNodePDF, WebDocumentMediaNode, ElementType::PDF>
{
public:
    explicit WebDocumentNodePDF(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebDocumentNodePDF() override;

    // "PDFFilename", then the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    bool needsExplicitBorderNone() const override { return true; }

    const kem::core::stringw& getFileName() const { return PDFFilename; }
    // One attribute-snapshot undo record when the path changes.
    void setFileName(const kem::core::stringw& path, UndoManager* undo);

protected:
    void writeTag(WebSitePublisher& publisher, bool indenting) override;
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;

private:
    kem::core::stringw PDFFilename;
};

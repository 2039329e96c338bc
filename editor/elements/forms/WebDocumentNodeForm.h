#pragma once

#include "model/richtext/WebDocumentTextNode.h"

// The web form ("form"): a rich text element whose text holds form fields
// anchored in it, published between form tags that send the fields to
// Action by Method with Encoding. Layout, editing and drawing are the rich
// text element's.
class WebDocumentNodeForm : public ElementClass<WebDocumentNodeForm, WebDocumentTextNode, ElementType::Form>
{
public:
    explicit WebDocumentNodeForm(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // "Action", "Method", "Encoding" (choices among their allowed values),
    // then the text element's keys. A method or an encoding read that is not
    // one of the allowed values is ignored.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    bool supportsFillPositionTypes() const override { return false; }

    // The hint for a form without text: "(empty web form)".
    // Kept for the documented interface, though nothing in the program calls it.
    const char16_t* getEmptyText() const;

    const kem::core::stringw& getAction() const { return Action; }
    const kem::core::stringw& getMethod() const { return Method; }
    const kem::core::stringw& getEncoding() const { return Encoding; }

private:
    kem::core::stringw Action;
    kem::core::stringw Encoding{u"application/x-www-form-urlencoded"};
    kem::core::stringw Method{u"POST"};
};

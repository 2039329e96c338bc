#pragma once

#include "core/text/kemString.h"
#include "model/element/WebDocumentNode.h"

// The author's own code placed in the page ("wcde", never built by code):
// the HTML, JavaScript and PHP code elements derive from it and differ only
// in their label and the text written around the code. The code is written
// as it is, never escaped or checked, optionally inside a positioned div
// that carries the element's id and box style. On the canvas a grey box
// with the kind's label.
class WebDocumentNodeWebCodeElement
    : public ElementClass<WebDocumentNodeWebCodeElement, WebDocumentNode, ElementType::WebCodeElement>
{
public:
    explicit WebDocumentNodeWebCodeElement(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebDocumentNodeWebCodeElement() override;

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // "Code" and "CreateDivAroundCode" in every pass, then the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // Takes the keys present; a missing one leaves its value.
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    // The box style is written only on the div around the code.
    bool supportsBackground() const override { return CreateDivAroundCode; }

    const kem::core::stringw& getCode() const { return Code; }
    // Records one string change when undo is given and the text differs.
    void setCode(const kem::core::stringw& code, UndoManager* undo);
    bool getCreateDivAroundCode() const { return CreateDivAroundCode; }
    // For generated code, as the login page's script, that must stand alone.
    void setCreateDivAroundCode(bool create) { CreateDivAroundCode = create; }

    // What the canvas shows, and what goes before and after the code.
    virtual const char16_t* getLabel() const { return u"Code"; }
    virtual const char* getCodePrefix(const kem::core::stringw& /*code*/) const { return ""; }
    virtual const char* getCodeSuffix(const kem::core::stringw& /*code*/) const { return ""; }
    // What the code window says about this kind of code where the element
    // lies; empty for nothing.
    virtual kem::core::stringw getEditorNote() const { return kem::core::stringw(); }
    // In a browser preview the PHP element writes a comment instead of its
    // code, which no browser runs.
    virtual bool writesPlaceholderInPreview() const { return false; }

protected:
    // A new element of the same kind, detached.
    virtual WebDocumentNodeWebCodeElement* makeEmptyCopy() const { return new WebDocumentNodeWebCodeElement(); }

private:
    kem::core::stringw Code;
    bool CreateDivAroundCode = true;
};

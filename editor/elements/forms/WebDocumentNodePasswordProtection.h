#pragma once

#include "model/element/WebDocumentNode.h"

class WebDocument;

// Marks its page as protected ("pwdp"): on the published site a visitor
// reaches the page only after logging in on the project's login page. The
// element has no settings of its own: its property window shows and edits
// the project's logins and login page (WebDocument's protection data),
// which every protection element of the project shares.
//
// Security: passwords are kept only as bcrypt hashes, made from exactly
// what was typed (trimmed), and travel only through the property window's
// pass (its rows and its undo snapshots); the project file keeps them in
// the project's own keys, never in the element's, and a copy on the
// clipboard carries none.
class WebDocumentNodePasswordProtection
    : public ElementClass<WebDocumentNodePasswordProtection, WebDocumentNode, ElementType::PasswordProtection>
{
public:
    explicit WebDocumentNodePasswordProtection(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    // In the preview, a comment where the PHP goes; then the children.
    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // Property window, under a project: "Password Page" (the pages' names
    // and an empty one), then "User <n>" and "Password <n>" (the hash) for
    // each login and one empty pair. Every other pass: the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // "Password Page" chooses the page at that index of the list (the empty
    // label and anything outside the list change nothing). The logins are
    // rebuilt only from a set that holds "User 1" (what the property window
    // wrote): a name trimmed of blanks and line breaks, empty for none; a
    // password trimmed likewise, kept when it is a bcrypt hash, else hashed
    // as it is; an empty password stays empty (no login: the publishing run
    // warns). The base's keys are read in every pass but the property
    // window's. With options->undo, a change of the logins or login page is
    // recorded there (its snapshots hold the hashes; undo restores them
    // exactly).
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    bool supportsBackground() const override { return false; }
    bool supportsBorder() const override { return false; }

private:
    // The project the element edits; null outside one.
    WebDocument* findProject() const;
    // The property window's "Password Page" and login rows into the project.
    void readLogins(kem::io::IAttributes& attributes, WebDocument& project);
};

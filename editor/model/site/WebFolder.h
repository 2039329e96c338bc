#pragma once

#include "model/tree/ElementClass.h"
#include "model/tree/WebHierarchicalElement.h"

// A folder of the site: groups pages and further folders under the project
// root or another folder, and becomes one directory of the published site.
//
// The name is kept exactly as entered. Paths and links use the published
// name derived from it at the time of the call: lower-cased and made
// file-name safe, so it is never empty, only dots, or starting with a dot.
// Names are unique among the siblings in that published form ("News" and
// "news" would share one directory, so they cannot be siblings).
class WebFolder : public ElementClass<WebFolder, WebHierarchicalElement, ElementType::Folder>
{
public:
    // Appended to `parent` (recorded in `undo` when given), expanded, unnamed.
    explicit WebFolder(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    const kem::core::stringw& getName() const override;
    // Sets the name exactly: no check, no undo.
    void setName(const kem::core::stringw& name) override;
    // With withCheck the name is made file-name safe first and the rename is
    // refused (false, nothing changes) when a sibling publishes under the same
    // name; without it the text is taken unchanged. Records a string change
    // when `undo` is given.
    bool renameWithUndo(const kem::core::stringw& name, UndoManager* undo, bool withCheck) override;

    // "Name" always; "IsExpanded" except in the property window's form.
    // Reading in the property window's form refuses (silently keeps the old
    // name) a name a sibling already publishes under, or one too long for a
    // file system (the window says so).
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;

    // When a sibling publishes under the same name, appends the smallest
    // number 1..20000 that makes it unique; unchanged when all are taken.
    void makeNameUnique() override;

    // True when no child of the parent (of any type; this folder skipped with
    // skipSelf) publishes under the name `name` would publish under; true
    // without parent.
    bool isNameUnique(const kem::core::stringw& name, bool skipSelf) const;

    bool isExpanded() const { return IsExpanded; }
    // Records an attribute snapshot change when `undo` is given.
    void setExpanded(bool expanded, UndoManager* undo);

    // The directory name in the published site: the name (the decimal Id when
    // the name is empty) lower-cased and made file-name safe.
    kem::core::stringw getPublishedName() const;
    // The published names of the enclosing folders and this one, outermost
    // first, joined by '/'.
    kem::core::stringw getFolderPath() const;
    kem::core::stringw getSitePath() const;
    // The link to this folder from the page `fromPage` (may be null): the
    // published name when fromPage is null or beside the folder, else "../"
    // per folder enclosing fromPage, then the site path.
    kem::core::stringw getRelativePathFrom(const WebHierarchicalElement* fromPage) const;

private:
    kem::core::stringw publishedFormOf(const kem::core::stringw& name) const;

    kem::core::stringw Name;
    bool IsExpanded = true;
};

#pragma once

#include "model/tree/ElementClass.h"
#include "model/tree/WebHierarchicalElement.h"

class WebLinkStyle;

// Where a link goes ("hype"): a child of what links, a text span or a page
// element. It holds the address (typed in, a page, folder or named anchor of
// the project, a slide-show action on the same page, or a file from disk that
// is published with the site), the target frame and the link style; writers
// ask it for the attributes of their <a> tag, the editor for a short label.
class WebHyperlinkData : public ElementClass<WebHyperlinkData, WebHierarchicalElement, ElementType::Hyperlink>
{
public:
    enum EHyperlinkType : kem::s32
    {
        // A typed-in address: URL.
        EHT_URL = 1,
        // A page, folder or named anchor of the project: LinkedPage.
        EHT_PAGE = 2,
        // A slide-show action on the same page: ActionTargetId, ActionType.
        EHT_ACTION = 3,
        // A file from disk, published with the site: URL is its path.
        EHT_FILE = 4,
    };
    enum EActionType : kem::s32
    {
        EAT_NEXT_IMAGE = 0,
        EAT_PREVIOUS_IMAGE = 1,
    };

    explicit WebHyperlinkData(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebHyperlinkData() override;

    // "HyperlinkType", "LinkedPage", "URL", "Target", "LinkStyleId",
    // "ActionTargetId", "ActionType", then the base attributes. Reading tests
    // nothing for presence: a missing number reads 0, a missing text empty.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // A new link without parent, with a fresh Id and this link's fields.
    WebHierarchicalElement* clone() override;

    virtual const kem::core::stringw& getURL() const;
    virtual void setURL(const kem::core::stringw& url);
    virtual const kem::core::stringw& getTarget() const;
    virtual void setTarget(const kem::core::stringw& target);

    kem::s32 getHyperlinkType() const { return HyperlinkType; }
    void setHyperlinkType(kem::s32 type) { HyperlinkType = type; }
    kem::s32 getLinkedPage() const { return LinkedPage; }
    void setLinkedPage(kem::s32 id) { LinkedPage = id; }
    kem::s32 getLinkStyleId() const { return LinkStyleId; }
    void setLinkStyleId(kem::s32 id) { LinkStyleId = id; }
    kem::s32 getActionTargetId() const { return ActionTargetId; }
    void setActionTargetId(kem::s32 id) { ActionTargetId = id; }
    kem::s32 getActionType() const { return ActionType; }
    void setActionType(kem::s32 type) { ActionType = type; }

    // Same kind and link style, and what the kind uses: the URL (1, 4), the
    // linked element (2), the action's slide show and action (3); for every
    // kind but 3 the targets too. False for null and for unknown kinds.
    bool equals(const WebHyperlinkData* other) const;

    // The label the editor shows: the URL (1, 4), the linked page's output
    // path or the folder's path, with "#" and the anchor's name for an
    // anchor (2), "Action" (3).
    kem::core::stringw getDisplayText();
    // The value of href, unescaped (publisher may be null): see the file.
    // Registers the file of kind 4 for publishing; such a file from outside
    // the folders the publisher trusts is marked there to be confirmed.
    kem::core::stringw getHref(WebSitePublisher* publisher);
    // The attribute text for inside the caller's <a> tag: href="...", then
    // target="..." when a target is set and class="..." when the link style
    // exists among the project root's children. Every value is
    // attribute-escaped.
    kem::core::stringw writeLinkAttributes(WebSitePublisher* publisher);
    // The link style LinkStyleId names when it is a child of the project
    // root; null otherwise (the link then looks as the page's links do).
    WebLinkStyle* getLinkStyle() const;

private:
    kem::core::stringw URL;
    kem::core::stringw Target;
    kem::s32 HyperlinkType = EHT_URL;
    kem::s32 LinkedPage = -1;
    kem::s32 LinkStyleId = -1;
    kem::s32 ActionTargetId = -1;
    kem::s32 ActionType = -1;
};

// The hyperlink record of element (its child of type "hype"); null when it
// has none or element is null.
WebHyperlinkData* hyperlinkOf(const WebHierarchicalElement* element);

// Adds a clone of source's hyperlink to target (recorded in undo when
// given); nothing when either is null or source has no hyperlink.
// Kept for the documented interface, though nothing in the program calls it.
void copyHyperlinkOf(WebHierarchicalElement* source, WebHierarchicalElement* target, UndoManager* undo);

/*
 * Resolves a stored link into the label the editor shows, the href a page is written with and the
 * attributes around it. HyperlinkType decides which of the other fields count, and the comparison,
 * the label and the href each switch on it. The label and the href of a project link both go
 * through findLinkedElement, the label without a publisher and the href with the one it was given.
 * writeLinkAttributes builds on getHref and does the escaping, so getHref hands out raw text.
 */
#include "model/richtext/WebHyperlinkData.h"

#include "core/attributes/IAttributes.h"
#include "core/text/kemHtmlText.h"
#include "model/element/NamedAnchorId.h"
#include "model/element/WebDocumentNode.h"
#include "model/element/WebLinkStyle.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/IWebPage.h"
#include "model/site/WebFolder.h"

using kem::s32;
using kem::core::stringw;

namespace
{
// What a project link (kind 2) points at: a page or folder, and for a named
// anchor the page that holds it and "#" + the anchor's id.
struct SLinkedElement
{
    // Null when the id is not found, or when an anchor was found but no page holds it. The
    // fragments may be filled in even then, so callers test this first.
    WebHierarchicalElement* element = nullptr;
    stringw fragment;
    // What the user reads for the fragment: '#' and the anchor's name as
    // typed, while the address takes the id the anchor is written with.
    stringw shownFragment;
};

// publisher may be null; a run knows the site's link targets by Id.
SLinkedElement findLinkedElement(const WebHierarchicalElement& link, s32 id, WebSitePublisher* publisher)
{
    SLinkedElement linked;
    WebHierarchicalElement* root = link.getRoot();
    WebHierarchicalElement* found = publisher ? publisher->findLinkTarget(*root, id) : root->findById(id, true);
    if (found && found->getType() == ElementType::NamedAnchor)
    {
        // As the anchor writes its id; an anchor without a name has only
        // its div's.
        const stringw id = namedAnchorId(*found);
        // An anchor with the id "top" gives "#top". The fallback to the div's id keeps a link to
        // an unnamed anchor working.
        linked.fragment = stringw(u"#") + (id.empty() ? found->getHTMLId() : id);
        linked.shownFragment = stringw(u"#") + found->getName();
        // Must come after both fragments are built: from here on found is the page, and the
        // anchor's id and name are out of reach.
        found = found->getPage(false);
    }
    linked.element = found;
    return linked;
}

// The page whose folder a link from `page` is relative to: the page being
// written when `page` is the template written on its behalf.
IWebPage* linkingPageFor(WebHierarchicalElement* page, const WebSitePublisher* publisher)
{
    IWebPage* webPage = page ? page->asWebPage() : nullptr;
    if (webPage && publisher)
        webPage = webPage->resolveForPublisher(*publisher);
    return webPage;
}
} // namespace

WebHyperlinkData::WebHyperlinkData(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo), URL(u"https://")
{
}

WebHyperlinkData::~WebHyperlinkData() = default;

void WebHyperlinkData::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addInt("HyperlinkType", HyperlinkType);
    attributes->addInt("LinkedPage", LinkedPage);
    attributes->addStringW("URL", URL.c_str());
    attributes->addStringW("Target", Target.c_str());
    attributes->addInt("LinkStyleId", LinkStyleId);
    attributes->addInt("ActionTargetId", ActionTargetId);
    attributes->addInt("ActionType", ActionType);
    WebHierarchicalElement::serializeAttributes(attributes, options);
}

void WebHyperlinkData::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    // Each field is overwritten, so the defaults of the class do not survive a read. A record
    // without "HyperlinkType" gets 0, which is no known kind: its label and href are empty.
    HyperlinkType = attributes->getInt("HyperlinkType");
    LinkedPage = attributes->getInt("LinkedPage");
    URL = attributes->getStringW("URL");
    // Read as the wide text it was written as, so a frame name outside ASCII
    // survives a round trip.
    Target = attributes->getStringW("Target");
    LinkStyleId = attributes->getInt("LinkStyleId");
    ActionTargetId = attributes->getInt("ActionTargetId");
    ActionType = attributes->getInt("ActionType");
    WebHierarchicalElement::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebHyperlinkData::clone()
{
    // Made without parent or undo; the caller owns the reference and releases it with drop(), as
    // copyHyperlinkOf does. The base attributes are not copied, and a new field of this class
    // needs its own line here as well as in both serialization methods.
    auto* copy = new WebHyperlinkData();
    copy->URL = URL;
    copy->Target = Target;
    copy->HyperlinkType = HyperlinkType;
    copy->LinkedPage = LinkedPage;
    copy->LinkStyleId = LinkStyleId;
    copy->ActionTargetId = ActionTargetId;
    copy->ActionType = ActionType;
    return copy;
}

const stringw& WebHyperlinkData::getURL() const
{
    return URL;
}

void WebHyperlinkData::setURL(const stringw& url)
{
    URL = url;
}

const stringw& WebHyperlinkData::getTarget() const
{
    return Target;
}

void WebHyperlinkData::setTarget(const stringw& target)
{
    Target = target;
}

bool WebHyperlinkData::equals(const WebHyperlinkData* other) const
{
    if (!other || other->HyperlinkType != HyperlinkType || other->LinkStyleId != LinkStyleId)
        return false;
    switch (HyperlinkType)
    {
    // Fields the kind does not use may hold leftovers from an earlier kind and are not compared:
    // two typed-in addresses with different LinkedPage values are still equal.
    case EHT_URL:
    case EHT_FILE:
        return other->URL == URL && other->Target == Target;
    case EHT_PAGE:
        return other->LinkedPage == LinkedPage && other->Target == Target;
    case EHT_ACTION:
        // An action runs a script on this page: no frame to open it in.
        return other->ActionTargetId == ActionTargetId && other->ActionType == ActionType;
    // A link of unknown kind does not even equal itself.
    default:
        return false;
    }
}

stringw WebHyperlinkData::getDisplayText()
{
    switch (HyperlinkType)
    {
    case EHT_URL:
    case EHT_FILE:
        return URL;
    case EHT_PAGE:
    {
        // The editor has no publisher at hand, so the target is searched for in the project tree
        // on each call.
        const SLinkedElement linked = findLinkedElement(*this, LinkedPage, nullptr);
        if (!linked.element)
            return stringw();
        if (linked.element->isOfType(ElementType::Page))
        {
            const IWebPage* page = linked.element->asWebPage();
            return page ? page->getOutputPath(false) + linked.shownFragment : stringw();
        }
        if (linked.element->isOfType(ElementType::Folder))
            return static_cast<const WebFolder*>(linked.element)->getFolderPath();
        return stringw();
    }
    case EHT_ACTION:
        return stringw(u"Action");
    default:
        return stringw();
    }
}

stringw WebHyperlinkData::getHref(WebSitePublisher* publisher)
{
    // Null for a link that sits on no page. A typed-in address still works then, a project link or
    // disk file gives an empty href, and an action gives the bare "javascript:".
    WebHierarchicalElement* linkingPage = findAncestorOfType(ElementType::Page);
    switch (HyperlinkType)
    {
    case EHT_URL:
        return URL;
    case EHT_PAGE:
    {
        if (!linkingPage)
            return stringw();
        const SLinkedElement linked = findLinkedElement(*this, LinkedPage, publisher);
        if (!linked.element)
            return stringw();
        IWebPage* from = linkingPageFor(linkingPage, publisher);
        // Relative paths start from the page being written, not from its template. Without a page
        // interface the ancestor element itself is the starting point.
        const WebHierarchicalElement* fromElement = from ? from->getPageElement() : linkingPage;
        if (linked.element->isOfType(ElementType::Page))
        {
            const IWebPage* page = linked.element->asWebPage();
            if (!page)
                return stringw();
            const bool preview = publisher && publisher->isPreviewMode();
            return page->getRelativePathFrom(fromElement, preview) + linked.fragment;
        }
        if (linked.element->isOfType(ElementType::Folder))
            return static_cast<const WebFolder*>(linked.element)->getRelativePathFrom(fromElement);
        return stringw();
    }
    case EHT_ACTION:
    {
        // Returned as it is when the slide show cannot be found, which leaves a link that does
        // nothing when clicked. The search starts at the linking page, so a slide show on another
        // page is not found.
        stringw href(u"javascript:");
        WebHierarchicalElement* target = linkingPage ? linkingPage->findById(ActionTargetId, true) : nullptr;
        // The code alone does not make a page element: the cast below needs
        // the class too.
        if (!target || target->getType() != ElementType::SlideShow || !target->isOfType(ElementType::DocumentNode))
            return href;
        const stringw variable = static_cast<const WebDocumentNode*>(target)->getJavaScriptVariableName();
        // With the variable "show" this gives "javascript:show.gotoNextFrame();". Any other
        // action, such as the default -1, adds nothing to the prefix.
        if (ActionType == EAT_NEXT_IMAGE)
            href += variable + u".gotoNextFrame();";
        else if (ActionType == EAT_PREVIOUS_IMAGE)
            href += variable + u".gotoPreviousFrame();";
        return href;
    }
    case EHT_FILE:
    {
        if (URL.empty() || !publisher || !linkingPage)
            return stringw();
        // Has to run before the address can be built, because the publisher decides the path the
        // file gets in the site. That path counts from the site's root, so the way from the page
        // up to the root is put in front of it.
        const stringw sitePath = publisher->addLinkedFileToBePublished(URL);
        const IWebPage* from = linkingPageFor(linkingPage, publisher);
        return from ? from->getRelativePathToRoot() + sitePath : sitePath;
    }
    default:
        return stringw();
    }
}

stringw WebHyperlinkData::writeLinkAttributes(WebSitePublisher* publisher)
{
    stringw attributes(u"href=\"");
    // The one place where the href is escaped; escaping in getHref too would do it twice. The
    // attribute is written even when the href is empty.
    attributes += kem::core::escapeHtmlAttribute(getHref(publisher));
    attributes += u"\"";
    if (!Target.empty())
    {
        attributes += u" target=\"";
        attributes += kem::core::escapeHtmlAttribute(Target);
        attributes += u"\"";
    }
    if (const WebLinkStyle* style = getLinkStyle())
    {
        attributes += u" class=\"";
        attributes += stringw(style->getCssClassName());
        attributes += u"\"";
    }
    return attributes;
}

WebLinkStyle* WebHyperlinkData::getLinkStyle() const
{
    if (LinkStyleId == -1)
        return nullptr;
    WebHierarchicalElement* style = getRoot()->findChildById(LinkStyleId);
    // The id alone does not prove the kind of element, so the exact type is tested before the
    // cast. An id that belongs to something else counts as no style.
    return style && style->getType() == ElementType::LinkStyle ? static_cast<WebLinkStyle*>(style) : nullptr;
}

WebHyperlinkData* hyperlinkOf(const WebHierarchicalElement* element)
{
    // Only hyperlink records carry the exact type "hype".
    return element ? static_cast<WebHyperlinkData*>(element->getHyperlink()) : nullptr;
}

void copyHyperlinkOf(WebHierarchicalElement* source, WebHierarchicalElement* target, UndoManager* undo)
{
    if (!source || !target)
        return;
    WebHierarchicalElement* link = source->getHyperlink();
    if (!link)
        return;
    WebHierarchicalElement* copy = link->clone();
    if (!copy)
        return;
    // The copy goes to target before the reference from clone() is dropped; the other way round it
    // could be destroyed before it is added. Nothing here removes a link that target already has.
    target->addChild(copy, undo);
    copy->drop();
}

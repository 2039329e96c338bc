/*
 * Keeps a folder's name as entered and derives from it, at each call, the directory name, site
 * path and links that the published site uses. Nothing derived is stored, so a rename or a move to
 * another parent shows up in the next path asked for. Checked renames, edits in the property
 * window and automatic numbering share one uniqueness test, which compares published names among
 * the children of the same parent.
 */
#include "model/site/WebFolder.h"

#include "core/attributes/IAttributes.h"
#include "core/text/kemFileNameText.h"
#include "model/site/PublishedNames.h"
#include "model/tree/ScopedAttributeChange.h"

#include <optional>

using kem::s32;
using kem::core::stringw;

namespace
{
constexpr s32 uniqueNameTries = 20000;

// Where a sibling of a folder lands in the published site or the preview;
// null for one that claims no name there.
std::optional<SPublishedNames> publishedNamesOfSibling(const WebHierarchicalElement& sibling)
{
    // The type test is what makes the cast below valid. A folder has one published name, so it
    // fills both name fields, just as isNameUnique does for the candidate.
    if (sibling.isOfType(ElementType::Folder))
    {
        const stringw published = static_cast<const WebFolder&>(sibling).getPublishedName();
        return SPublishedNames{published, published, true};
    }
    if (!claimsPublishedName(sibling))
        return std::nullopt;
    return publishedNamesOf(sibling, sibling.getName());
}
} // namespace

WebFolder::WebFolder(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo) {}

const stringw& WebFolder::getName() const
{
    return Name;
}

void WebFolder::setName(const stringw& name)
{
    Name = name;
}

bool WebFolder::renameWithUndo(const stringw& name, UndoManager* undo, bool withCheck)
{
    // The folder skips itself in the check, so changing "News" to "NEWS" is not refused for
    // clashing with its own directory.
    return renameNameField(Name, name, undo, withCheck,
                           [this](const stringw& candidate)
                           { return fitsFileSystem(*this, candidate) && isNameUnique(candidate, true); });
}

void WebFolder::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    WebHierarchicalElement::serializeAttributes(attributes, options);
    if (!attributes)
        return;
    attributes->addStringW("Name", Name.c_str());
    if (!options || !options->has(SAttributeOptions::EAOF_PROPERTY_WINDOW))
        attributes->addBool("IsExpanded", IsExpanded);
}

void WebFolder::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    WebHierarchicalElement::deserializeAttributes(attributes, options);
    if (!attributes)
        return;
    // An attribute that is absent leaves its field as it is, so a partial set can be applied.
    if (attributes->existsAttribute("Name"))
    {
        const stringw name = attributes->getStringW("Name");
        if (name != Name)
        {
            // A project file is taken as written; the property window may
            // not create a second directory of the same name.
            const bool fromPropertyWindow = options && options->has(SAttributeOptions::EAOF_PROPERTY_WINDOW);
            // Null options count as not coming from the property window, so the name is taken
            // unchecked; WebDocument::load settles clashes once the tree is read.
            if (!fromPropertyWindow || (fitsFileSystem(*this, name) && isNameUnique(name, true)))
                Name = name;
        }
    }
    if (attributes->existsAttribute("IsExpanded"))
        IsExpanded = attributes->getBool("IsExpanded");
}

void WebFolder::makeNameUnique()
{
    if (isNameUnique(Name, true))
        return;
    for (s32 n = 1; n <= uniqueNameTries; ++n)
    {
        // Each try starts again from the unchanged Name, so the numbers do not pile up: "News1",
        // then "News2", not "News12".
        stringw candidate(Name);
        candidate.appendNumber(n);
        if (isNameUnique(candidate, true))
        {
            Name = candidate;
            return;
        }
    }
}

bool WebFolder::isNameUnique(const stringw& name, bool skipSelf) const
{
    const WebHierarchicalElement* parent = getParent();
    if (!parent)
        return true;
    // By every name a sibling is written under: the folder "news.html"
    // would be the directory where the preview writes the page "News".
    const stringw published = publishedFormOf(name);
    const SPublishedNames names{published, published, true};
    for (const WebHierarchicalElement* sibling : parent->getChildren())
    {
        if (skipSelf && sibling == this)
            continue;
        const std::optional<SPublishedNames> theirs = publishedNamesOfSibling(*sibling);
        if (theirs && names.sharesOneWith(*theirs))
            return false;
    }
    return true;
}

void WebFolder::setExpanded(bool expanded, UndoManager* undo)
{
    // Returning before the change object is made keeps a call that alters nothing out of the undo
    // history.
    if (expanded == IsExpanded)
        return;
    ScopedAttributeChange change(*this, undo);
    IsExpanded = expanded;
}

stringw WebFolder::publishedFormOf(const stringw& name) const
{
    // An unnamed folder still needs a directory of its own: its Id is unique
    // in the project.
    return name.empty() ? kem::core::publishedFileName(stringw(getId())) : kem::core::publishedFileName(name);
}

stringw WebFolder::getPublishedName() const
{
    return publishedFormOf(Name);
}

stringw WebFolder::getFolderPath() const
{
    stringw path = getPublishedName();
    for (const WebHierarchicalElement* p = getParent(); p; p = p->getParent())
    {
        // Ancestors that are not folders, such as the document, add nothing. Walking upwards means
        // each name goes in front: "News" inside "Docs" gives "docs/news".
        if (p->isOfType(ElementType::Folder))
            path = static_cast<const WebFolder*>(p)->getPublishedName() + u"/" + path;
    }
    return path;
}

stringw WebFolder::getSitePath() const
{
    return getFolderPath();
}

stringw WebFolder::getRelativePathFrom(const WebHierarchicalElement* fromPage) const
{
    // Beside the folder, both share a directory and the bare name is enough.
    if (!fromPage || fromPage->getParent() == getParent())
        return getPublishedName();
    stringw link;
    // Climbs to the site root even when both share an enclosing folder: from a page in "a/b" to
    // the folder "a/c" the link is "../../a/c".
    for (const WebHierarchicalElement* p = fromPage->getParent(); p; p = p->getParent())
    {
        if (p->isOfType(ElementType::Folder))
            link += u"../";
    }
    link += getSitePath();
    return link;
}

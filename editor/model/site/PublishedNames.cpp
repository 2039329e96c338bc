#include "model/site/PublishedNames.h"

#include "core/text/kemFileNameText.h"
#include "model/tree/ElementTypeCodes.h"
#include "model/tree/WebHierarchicalElement.h"

using kem::core::stringw;

bool isPublishedAsFile(const WebHierarchicalElement& page)
{
    const ElementTypeCode type = page.getType();
    return type == ElementType::Page || type == ElementType::ResponsivePage;
}

SPublishedNames publishedNamesOf(const WebHierarchicalElement& element, const stringw& name)
{
    SPublishedNames names;
    names.published = kem::core::publishedFileName(name);
    names.preview = names.published;
    names.writesFile = !element.isOfType(ElementType::Page) || isPublishedAsFile(element);
    if (element.isOfType(ElementType::Page) && names.writesFile && !names.published.endsWith(stringw(u".html")))
        names.preview += u".html";
    return names;
}

bool SPublishedNames::sharesOneWith(const SPublishedNames& other) const
{
    if (writesFile != other.writesFile)
        return false;
    return published == other.published || published == other.preview || preview == other.published ||
           preview == other.preview;
}

bool claimsPublishedName(const WebHierarchicalElement& element)
{
    return (element.isOfType(ElementType::Folder) || element.isOfType(ElementType::Page)) && !element.getName().empty();
}

/*
 * Derives from an element's type and name the file or directory names it takes, and answers
 * questions of clash and length from them. publishedNamesOf builds the pair of names;
 * sharesOneWith compares two such pairs and fitsFileSystem measures one. namesTooLongIn puts a
 * name from a set of edited attributes through the same length test. No state is kept and the
 * elements are only read.
 */
#include "model/site/PublishedNames.h"

#include "core/attributes/IAttributes.h"
#include "core/text/kemFileNameText.h"
#include "core/text/kemUtf.h"
#include "model/tree/ElementTypeCodes.h"
#include "model/tree/WebHierarchicalElement.h"

#include <climits>

using kem::core::stringw;

bool isPublishedAsFile(const WebHierarchicalElement& page)
{
    // The exact type is compared because isOfType(Page) also accepts page kinds that write no
    // file.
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
    // The crosswise tests matter: a page published as "news" previews as "news.html" and so
    // clashes with one published as "news.html".
    return published == other.published || published == other.preview || preview == other.published ||
           preview == other.preview;
}

bool fitsFileSystem(const WebHierarchicalElement& element, const stringw& name)
{
    const SPublishedNames names = publishedNamesOf(element, name);
    if (!names.writesFile)
        return true;
    // The limit counts UTF-8 bytes, not characters: "é" takes two.
    for (const stringw* published : {&names.published, &names.preview})
        if (kem::core::wideToUtf8(*published).size() > NAME_MAX)
            return false;
    return true;
}

bool namesTooLongIn(const WebHierarchicalElement& element, const kem::io::IAttributes& edited)
{
    // Other element types get null here, and the answer is then false.
    const char* attribute = element.isOfType(ElementType::Folder) ? "Name"
                            : element.isOfType(ElementType::Page) ? "FileName"
                                                                  : nullptr;
    return attribute && edited.existsAttribute(attribute) && !fitsFileSystem(element, edited.getStringW(attribute));
}

bool claimsPublishedName(const WebHierarchicalElement& element)
{
    return (element.isOfType(ElementType::Folder) || element.isOfType(ElementType::Page)) && !element.getName().empty();
}

#include "model/page/Diagram.h"

#include "core/attributes/IAttributes.h"
#include "core/text/kemFileNameText.h"
#include "model/output/WebSitePublisher.h"
#include "model/site/PublishedNames.h"
#include "model/site/SiblingPageNames.h"
#include "model/site/WebFolder.h"

#include <vector>

using kem::s32;
using kem::u32;
using kem::core::array;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
constexpr s32 uniqueNameTries = 20000;
// Element Ids are random values above 100: smaller "Master Page" values are
// positions in the list of pages.
constexpr s32 firstElementId = 100;

bool isPropertyWindow(const SAttributeOptions* options)
{
    return options && options->has(SAttributeOptions::EAOF_PROPERTY_WINDOW);
}

stringw lowered(stringw text)
{
    text.make_lower();
    return text;
}

bool endsWithHtml(const stringw& name)
{
    return lowered(name).endsWith(stringw(u".html"));
}

// "auto" in the attributes for an automatic (0) size.
void addPageSize(kem::io::IAttributes* attributes, const char* key, s32 value)
{
    if (value > 0)
        attributes->addInt(key, value);
    else
        attributes->addString(key, "auto");
}

s32 readPageSize(kem::io::IAttributes* attributes, const char* key, s32 current)
{
    if (!attributes->existsAttribute(key))
        return current;
    const s32 value = attributes->getInt(key);
    return value < 1 ? 0 : value;
}

// The folders around an element, innermost first.
void collectFolders(const WebHierarchicalElement& element, array<const WebFolder*>& folders)
{
    for (const WebHierarchicalElement* p = element.getParent(); p; p = p->getParent())
        if (p->isOfType(ElementType::Folder))
            folders.push_back(static_cast<const WebFolder*>(p));
}

stringw pathToRootFrom(const WebHierarchicalElement& element)
{
    stringw path;
    for (const WebHierarchicalElement* p = element.getParent(); p; p = p->getParent())
        if (p->isOfType(ElementType::Folder))
            path += u"../";
    return path;
}
} // namespace

Diagram::Diagram(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo)
{
    BackgroundMode = EBM_COLOR;
    PositionType = EPT_FILL;
    BorderWidth = 0;
    AcceptsDraggedLayoutChildren = true;
}

Diagram::~Diagram() = default;

const stringw& Diagram::getName() const
{
    return FileName;
}

void Diagram::setName(const stringw& name)
{
    FileName = name;
}

bool Diagram::renameWithUndo(const stringw& name, UndoManager* undo, bool withCheck)
{
    return renameNameField(FileName, name, undo, withCheck,
                           [this](const stringw& candidate)
                           { return fitsFileSystem(*this, candidate) && isFileNameUnique(candidate, true); });
}

// --- names and paths ---

stringw Diagram::getFileName(bool lowerCase, bool addHtml) const
{
    stringw name = lowerCase ? lowered(FileName) : FileName;
    if (addHtml && !endsWithHtml(name))
        name += u".html";
    return name;
}

stringw Diagram::publishedFileName(bool lowerCase, bool addHtml, bool asPhp) const
{
    stringw name = plainPublishedFileName(lowerCase, addHtml, asPhp);
    if (!asPhp || lowered(FileName).endsWith(stringw(u".php")))
        return name;
    // The PHP rule renamed this page: a sibling already published under the
    // new name ("a.html" guarded beside "a.php") would be overwritten, so the
    // renamed page takes a name of its own by its Id.
    if (const WebHierarchicalElement* parent = getParent())
        for (const WebHierarchicalElement* sibling : parent->getChildren())
        {
            if (sibling == this || !sibling->isOfType(ElementType::Page))
                continue;
            const auto* page = static_cast<const Diagram*>(sibling);
            if (!page->plainPublishedFileName(true, addHtml, page->publishesAsPhp(addHtml)).equalsIgnoreCase(name))
                continue;
            const s32 dot = name.findLast(u'.');
            return name.subString(0, dot) + u"_" + stringw(Id) + u".php";
        }
    return name;
}

stringw Diagram::plainPublishedFileName(bool lowerCase, bool addHtml, bool asPhp) const
{
    // A page without a name still needs a file of its own (".html" alone
    // would be hidden); a name that reached the page unchecked never leaves
    // the page's folder or hides its file. A guarded page is PHP whatever it
    // is called: as "<Id>.html" its guard would be served as text.
    if (FileName.empty())
        return stringw(Id) + (asPhp ? u".php" : u".html");
    stringw name = lowerCase ? lowered(FileName) : FileName;
    kem::core::makePublishedFileName(name);
    if (asPhp && !lowered(name).endsWith(stringw(u".php")))
    {
        const s32 dot = name.findLast(u'.');
        name = (dot > 0 ? name.subString(0, dot) : name) + u".php";
    }
    if (addHtml && !endsWithHtml(name))
        name += u".html";
    return name;
}

bool Diagram::publishesAsPhp(bool addHtml) const
{
    // A guarded page or the login page without PHP would show its content
    // to everyone (or never log anyone in): it is published as PHP whatever
    // its name says. The preview runs no PHP.
    return !addHtml && (isProtected() || isLoginPage());
}

stringw Diagram::outputPathOf(bool addHtml, bool asPhp) const
{
    stringw path;
    if (const WebHierarchicalElement* parent = getParent(); parent && parent->isOfType(ElementType::Folder))
    {
        const stringw folder = static_cast<const WebFolder*>(parent)->getFolderPath();
        if (!folder.empty())
            path = folder + u"/";
    }
    path += publishedFileName(true, addHtml, asPhp);
    return path;
}

stringw Diagram::getOutputPath(bool addHtml) const
{
    return outputPathOf(addHtml, publishesAsPhp(addHtml));
}

stringw Diagram::getRelativePathFrom(const WebHierarchicalElement* fromPage, bool addHtml) const
{
    if (!fromPage || fromPage->getParent() == getParent())
        return publishedFileName(true, addHtml, publishesAsPhp(addHtml));
    return pathToRootFrom(*fromPage) + getOutputPath(addHtml);
}

stringw Diagram::getRelativePathToRoot() const
{
    return pathToRootFrom(*this);
}

stringw Diagram::getDisplayPath() const
{
    array<const WebFolder*> folders;
    collectFolders(*this, folders);
    stringw path;
    for (u32 i = folders.size(); i-- > 0;)
        path += folders[i]->getName() + u"/";
    path += FileName;
    return path;
}

namespace
{
// The page-file rule: the output path with the last '.' of its file name
// made '_' when that name is a page file name, then ".css".
stringw cssFileNameByRule(const stringw& outputPath)
{
    stringw path = outputPath;
    const stringw lower = lowered(path);
    const s32 nameStart = path.findLast(u'/') + 1;
    const s32 dot = path.findLast(u'.');
    // Only the file's own name changes: a folder named "x.html" stays.
    if (dot >= nameStart && (lower.find(u".php", nameStart) >= 0 || lower.find(u".htm", nameStart) >= 0))
        path[static_cast<u32>(dot)] = u'_';
    path += u".css";
    return path;
}
} // namespace

void Diagram::addCssClashNames(SiblingPageNames& names) const
{
    const stringw name = publishedFileName(true, false, false);
    names.add(cssFileNameByRule(name), *this);
    names.add(name, *this);
    names.add(publishedFileName(true, true, false), *this);
}

SiblingPageNames Diagram::cssClashNamesIn(const WebHierarchicalElement& folder)
{
    SiblingPageNames names;
    for (const WebHierarchicalElement* child : folder.getChildren())
        if (child->isOfType(ElementType::Page))
            static_cast<const Diagram*>(child)->addCssClashNames(names);
    return names;
}

stringw Diagram::getCssFileName(const SiblingPageNames* siblings) const
{
    const stringw outputPath = getOutputPath(false);
    // "about.html" and "about_html" would share one CSS file, and a page
    // may itself be named like another page's CSS file: such a page keeps
    // its own by its Id. The siblings are taken by their names alone (PHP
    // makes a page's name end in ".php", never in ".css"): one of two
    // clashing pages always sees the clash, and that is enough. Siblings
    // share the folder part of every path, so names are compared without it.
    bool clash = false;
    if (const WebHierarchicalElement* parent = getParent())
    {
        const stringw byRule = cssFileNameByRule(publishedFileName(true, false, publishesAsPhp(false)));
        clash =
            siblings ? siblings->isTakenByOther(byRule, *this) : cssClashNamesIn(*parent).isTakenByOther(byRule, *this);
    }
    if (!clash)
        return cssFileNameByRule(outputPath);
    stringw path = outputPath;
    const s32 nameStart = path.findLast(u'/') + 1;
    for (u32 i = static_cast<u32>(nameStart); i < path.size(); ++i)
        if (path[i] == u'.')
            path[i] = u'_';
    return path + u"_" + stringw(Id) + u".css";
}

bool Diagram::isFileNameUnique(const stringw& name, bool skipSelf) const
{
    const WebHierarchicalElement* parent = getParent();
    if (!parent)
        return true;
    // By the names loading and adding pages settle: "Foo" renamed "news.html"
    // beside "News" would preview to that page's file.
    const SPublishedNames names = publishedNamesOf(*this, name);
    for (const WebHierarchicalElement* sibling : parent->getChildren())
    {
        if (skipSelf && sibling == this)
            continue;
        if (claimsPublishedName(*sibling) && names.sharesOneWith(publishedNamesOf(*sibling, sibling->getName())))
            return false;
    }
    return true;
}

void Diagram::makeNameUnique()
{
    if (isFileNameUnique(FileName, true))
        return;
    // The 8-bit form: file names are ASCII by the time they are checked.
    const stringc name(FileName);
    stringc base = name.subString(name.findLast('/') + 1, static_cast<s32>(name.size()));
    stringc extension;
    if (const s32 dot = base.findLast('.'); dot >= 0)
    {
        extension = base.subString(dot + 1, static_cast<s32>(base.size()));
        base = base.subString(0, dot);
    }
    for (s32 n = 1; n <= uniqueNameTries; ++n)
    {
        stringc candidate(base);
        candidate.appendNumber(n);
        if (!extension.empty())
        {
            candidate += ".";
            candidate += extension;
        }
        const stringw wide(candidate);
        if (isFileNameUnique(wide, true))
        {
            FileName = wide;
            return;
        }
    }
}

bool Diagram::setFileExtension(const stringw& ext, UndoManager* undo)
{
    const s32 dot = FileName.findLast(u'.');
    const stringw current = dot > 0 ? FileName.subString(dot + 1, static_cast<s32>(FileName.size())) : stringw();
    if (current == ext)
        return false;
    stringw name = dot > 0 ? FileName.subString(0, dot) : FileName;
    name += u".";
    name += ext;
    renameWithUndo(name, undo, false);
    return true;
}

// --- master page ---

Diagram* Diagram::getMasterPage(bool rejectChained) const
{
    if (MasterPageId == -1 || !UseMasterPage)
        return nullptr;
    WebHierarchicalElement* found = getRoot()->findById(MasterPageId, true);
    if (!found || found == this || !found->isOfType(ElementType::Page))
        return nullptr;
    auto* master = static_cast<Diagram*>(found);
    if (rejectChained && master->getMasterPage(false))
        return nullptr;
    return master;
}

void Diagram::collectOtherPages(array<Diagram*>& pages) const
{
    WebElementList all;
    getRoot()->collectAllOfType(ElementType::Page, all, true);
    for (WebHierarchicalElement* page : all)
        if (page != this)
            pages.push_back(static_cast<Diagram*>(page));
}

// --- attributes ---

void Diagram::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    const bool propertyWindow = isPropertyWindow(options);
    attributes->addStringW("FileName", FileName.c_str());
    attributes->addStringW("Title", Title.c_str());
    if (!isResponsive())
        attributes->addBool("CenterContent", CenterContent);
    attributes->addColor("LinkColor", LinkColor);
    attributes->addColor("LinkColorActive", LinkColorActive);
    attributes->addColor("LinkColorHover", LinkColorHover);
    attributes->addColor("LinkColorVisited", LinkColorVisited);
    if (!propertyWindow)
        attributes->addStringW("AdditionalHTMLCodeBeforeHeader", AdditionalHTMLCodeBeforeHeader.c_str());
    if (!isResponsive())
    {
        addPageSize(attributes, "PageWidth", PageWidth);
        addPageSize(attributes, "PageHeight", PageHeight);
    }
    attributes->addStringW("Keywords", Keywords.c_str());
    attributes->addStringW("Language", Language.c_str());
    WebDocumentTextNode::serializeAttributes(attributes, options);
    serializeMasterPage(attributes, propertyWindow);
}

void Diagram::serializeMasterPage(kem::io::IAttributes* attributes, bool propertyWindow)
{
    if (!propertyWindow)
    {
        attributes->addInt("Master Page", MasterPageId);
        attributes->addBool("UseMasterPage", UseMasterPage);
        return;
    }
    attributes->addBool("UseMasterPage", UseMasterPage);
    if (!UseMasterPage)
        return;
    array<Diagram*> pages;
    collectOtherPages(pages);
    std::vector<stringw> labels;
    stringw current;
    for (Diagram* page : pages)
    {
        labels.push_back(page->getDisplayPath());
        if (page->getId() == MasterPageId)
            current = labels.back();
    }
    labels.emplace_back();
    std::vector<const char16_t*> literals;
    for (const stringw& label : labels)
        literals.push_back(label.c_str());
    literals.push_back(nullptr);
    attributes->addEnum("Master Page", current.c_str(), literals.data());
}

void Diagram::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    const bool propertyWindow = isPropertyWindow(options);
    readFileName(attributes, options);
    Title = attributes->getStringW("Title");
    if (attributes->existsAttribute("CenterContent"))
        CenterContent = attributes->getBool("CenterContent");
    LinkColor = attributes->getColor("LinkColor");
    LinkColorActive = attributes->getColor("LinkColorActive");
    LinkColorHover = attributes->getColor("LinkColorHover");
    LinkColorVisited = attributes->getColor("LinkColorVisited");
    if (attributes->existsAttribute("AdditionalHTMLCodeBeforeHeader"))
        AdditionalHTMLCodeBeforeHeader = attributes->getStringW("AdditionalHTMLCodeBeforeHeader");
    PageWidth = readPageSize(attributes, "PageWidth", PageWidth);
    PageHeight = readPageSize(attributes, "PageHeight", PageHeight);
    Keywords = attributes->getStringW("Keywords");
    if (attributes->existsAttribute("Language"))
        Language = attributes->getStringW("Language");
    WebDocumentTextNode::deserializeAttributes(attributes, options);
    deserializeMasterPage(attributes, propertyWindow);
}

void Diagram::readFileName(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    stringw name = attributes->getStringW("FileName");
    if (name != FileName)
    {
        kem::core::makeFileNameFromText(name);
        // A project file is taken as written; the property window may not
        // give two siblings one name.
        if (!isPropertyWindow(options) || (fitsFileSystem(*this, name) && isFileNameUnique(name, true)))
            FileName = name;
    }
    // A page that never had a name keeps none (it is published under its
    // Id): "unnamed" here would make a saved project load differently from
    // how it was saved.
    if (!FileName.empty())
        kem::core::makeFileNameFromText(FileName);
}

void Diagram::deserializeMasterPage(kem::io::IAttributes* attributes, bool propertyWindow)
{
    UseMasterPage = attributes->getBool("UseMasterPage");
    if (!propertyWindow)
    {
        MasterPageId = attributes->getInt("Master Page");
        return;
    }
    if (!UseMasterPage)
    {
        MasterPageId = -1;
        return;
    }
    if (!attributes->existsAttribute("Master Page"))
        return;
    const s32 value = attributes->getInt("Master Page");
    if (value == -1)
    {
        MasterPageId = -1;
        return;
    }
    array<Diagram*> pages;
    collectOtherPages(pages);
    for (u32 i = 0; i < pages.size(); ++i)
    {
        if (pages[i]->getId() == value || (value < firstElementId && static_cast<s32>(i) == value))
        {
            MasterPageId = pages[i]->getId();
            return;
        }
    }
}

WebHierarchicalElement* Diagram::clone()
{
    auto* copy = new Diagram();
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

// --- settings ---

void Diagram::setLinkColors(u32 normal, u32 visited, u32 active, u32 hover)
{
    LinkColor = normal;
    LinkColorVisited = visited;
    LinkColorActive = active;
    LinkColorHover = hover;
}

void Diagram::setPageSize(s32 width, s32 height)
{
    PageWidth = width < 1 ? 0 : width;
    PageHeight = height < 1 ? 0 : height;
}

// --- answers of a page ---

void Diagram::setPositionType(s32, UndoManager*) {}

bool Diagram::hasUserPositionAndSize() const
{
    return false;
}

bool Diagram::editsTextOnClick() const
{
    return true;
}

bool Diagram::isNotLayoutControlledByContainer() const
{
    return false;
}

bool Diagram::canHaveBoxShadow() const
{
    return false;
}

s32 Diagram::editorHelperOutlineMask() const
{
    return 0;
}

bool Diagram::isResponsive() const
{
    return false;
}

void Diagram::getMinimumPageSize(s32& width, s32& height) const
{
    width = PageWidth;
    height = PageHeight;
}

IWebPage* Diagram::resolveForPublisher(const WebSitePublisher& publisher)
{
    return publisher.resolveTemplatePage(this);
}

bool Diagram::refreshAutoGeneratedContentRecursive(WebHierarchicalElement* element)
{
    WebHierarchicalElement* start = element ? element : this;
    bool changed = start->refreshAutoGeneratedContent() || start->hasAutoGeneratedContent();
    for (WebHierarchicalElement* child : start->getChildren())
        changed = refreshAutoGeneratedContentRecursive(child) || changed;
    return changed;
}

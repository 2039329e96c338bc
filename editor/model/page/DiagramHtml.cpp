#include "model/page/Diagram.h"

#include "core/files/IWriteFile.h"
#include "core/text/kemCssText.h"
#include "core/text/kemHtmlText.h"
#include "model/element/AdditionalCss.h"
#include "model/element/WebBreakPoint.h"
#include "model/element/WebLinkStyle.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/PageLoginCode.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebDocument.h"

#include <algorithm>
#include <string>

using kem::s32;
using kem::u32;
using kem::core::array;
using kem::core::stringc;
using kem::core::stringw;
using kem::io::IWriteFile;

namespace
{
constexpr char16_t generatorSwitch[] = u"disableBriskletGeneratorTag";

// The publisher writes on behalf of the page while its template's elements
// are written; ended on every way out of the writer, so a page that could not
// be written leaves no substitution behind for the next one.
class ScopedTemplateSubstitution
{
public:
    ScopedTemplateSubstitution(WebSitePublisher& publisher, Diagram* master, Diagram* page)
        : Publisher(publisher), Active(master != nullptr)
    {
        if (Active)
            Publisher.setTemplateSubstitution(master, page);
    }
    ~ScopedTemplateSubstitution()
    {
        if (Active)
            Publisher.setTemplateSubstitution(nullptr, nullptr);
    }
    ScopedTemplateSubstitution(const ScopedTemplateSubstitution&) = delete;
    ScopedTemplateSubstitution& operator=(const ScopedTemplateSubstitution&) = delete;

private:
    WebSitePublisher& Publisher;
    bool Active;
};

// The publisher may remember what it learns of the page while the page is
// written, and forgets it after.
class ScopedPageWrite
{
public:
    explicit ScopedPageWrite(WebSitePublisher& publisher) : Publisher(publisher) { Publisher.beginPageWrite(); }
    ~ScopedPageWrite() { Publisher.endPageWrite(); }
    ScopedPageWrite(const ScopedPageWrite&) = delete;
    ScopedPageWrite& operator=(const ScopedPageWrite&) = delete;

private:
    WebSitePublisher& Publisher;
};

// A file this writer opened: the publisher's output while the page is
// written, released from it and dropped at the end.
class ScopedOutputFile
{
public:
    using Setter = void (WebSitePublisher::*)(IWriteFile*);
    ScopedOutputFile(WebSitePublisher& publisher, Setter setter, IWriteFile* file)
        : Publisher(publisher), Set(setter), File(file)
    {
    }
    ~ScopedOutputFile()
    {
        if (!File)
            return;
        (Publisher.*Set)(nullptr);
        File->drop();
    }
    ScopedOutputFile(const ScopedOutputFile&) = delete;
    ScopedOutputFile& operator=(const ScopedOutputFile&) = delete;

private:
    WebSitePublisher& Publisher;
    Setter Set;
    IWriteFile* File;
};

stringc decimal(s32 value)
{
    return stringc(std::to_string(value).c_str());
}

stringc cssColor(u32 color)
{
    return kem::core::colorToCSSString(color, true, false);
}

bool holdsType(const WebHierarchicalElement* page, ElementTypeCode code)
{
    return page && const_cast<WebHierarchicalElement*>(page)->findFirstOfType(code, false);
}

// Whether a heading on the page writes the tag.
bool holdsHeadingTag(WebHierarchicalElement* page, const char16_t* tag)
{
    if (!page)
        return false;
    WebElementList headings;
    page->collectAllOfType(ElementType::Heading, headings, false);
    for (WebHierarchicalElement* heading : headings)
        if (heading->isOfType(ElementType::TextNode) &&
            static_cast<WebDocumentTextNode*>(heading)->getHTMLTagName() == tag)
            return true;
    return false;
}

// The site the page lies in, when its root is a project's.
WebDocument* siteOf(const WebHierarchicalElement& page)
{
    WebHierarchicalElement* root = page.getRoot();
    if (!root || root->getType() != ElementType::Document)
        return nullptr;
    return static_cast<WebDocument*>(root);
}

// The site's password protection, when the page lies in a project root.
SPasswordProtectionData* protectionDataOf(const WebHierarchicalElement& page)
{
    WebDocument* site = siteOf(page);
    return site ? &site->getPasswordProtectionData() : nullptr;
}
} // namespace

// --- password protection ---

// Pages lie only in the site's root and its folders: the elements on them,
// most of a site, are not looked at. Every link to a page asks for the login
// page (a guarded page is published as PHP), and a search of the whole tree
// made publishing a site of a thousand pages take many seconds.
Diagram* Diagram::findPageWithId(const WebHierarchicalElement& container, kem::s32 id)
{
    for (WebHierarchicalElement* child : container.getChildren())
        if (child->isOfType(ElementType::Page))
        {
            if (child->getId() == id)
                return static_cast<Diagram*>(child);
        }
        else if (child->isOfType(ElementType::Folder))
        {
            if (Diagram* found = findPageWithId(*child, id))
                return found;
        }
    return nullptr;
}

Diagram* Diagram::findLoginPage() const
{
    WebDocument* site = siteOf(*this);
    if (!site)
        return nullptr;
    const kem::s32 pageId = site->getPasswordProtectionData().pageId;
    if (pageId == -1)
        return nullptr;
    Diagram* known = nullptr;
    if (site->findKnownLoginPage(pageId, known))
        return known;
    return findPageWithId(*site, pageId);
}

bool Diagram::isLoginPage() const
{
    return findLoginPage() == this;
}

bool Diagram::isProtected() const
{
    const Diagram* login = findLoginPage();
    if (!login || login == this)
        return false;
    return holdsProtection();
}

bool Diagram::lacksItsGuard() const
{
    return !findLoginPage() && holdsProtection();
}

bool Diagram::isUnguardedLoginPage() const
{
    return isLoginPage() && holdsType(this, ElementType::PasswordProtection);
}

bool Diagram::holdsProtection() const
{
    return holdsType(this, ElementType::PasswordProtection) ||
           holdsType(getMasterPage(true), ElementType::PasswordProtection);
}

void Diagram::writePhpLoginCode(WebSitePublisher* publisher, Diagram* master, array<stringw>* leftOutUsers)
{
    if (!publisher || publisher->isPreviewMode())
        return;
    Diagram* login = findLoginPage();
    if (!login)
        return;
    if (login == this)
    {
        const SPasswordProtectionData* protection = protectionDataOf(*this);
        array<stringw> names;
        array<stringw> hashes;
        for (const SUserAndPasswordData& user : protection->users)
        {
            names.push_back(user.userName);
            hashes.push_back(user.password);
        }
        publisher->write(makeLoginCode(names, hashes, leftOutUsers));
        return;
    }
    if (holdsType(this, ElementType::PasswordProtection) || holdsType(master, ElementType::PasswordProtection))
        publisher->write(makeLoginGuardCode(login->getRelativePathFrom(this, false)));
}

// --- breakpoints ---

void Diagram::getBreakPointWidths(array<s32>& widths)
{
    widths.clear();
    WebElementList breakPoints;
    collectAllOfType(ElementType::BreakPoint, breakPoints, false);
    for (WebHierarchicalElement* element : breakPoints)
    {
        const auto* breakPoint = static_cast<const WebBreakPoint*>(element);
        if (breakPoint->getValueCount() < 1)
            continue;
        const s32 width = breakPoint->getScreenWidth();
        if (std::find(widths.begin(), widths.end(), width) == widths.end())
            widths.push_back(width);
    }
    std::sort(widths.begin(), widths.end());
}

void Diagram::writeMediaRules(IWriteFile* file, WebSitePublisher* publisher)
{
    if (!publisher)
        return;
    array<s32> widths;
    getBreakPointWidths(widths);
    const char* prefix = publisher->usesExternalCss() ? "" : "\t\t";
    // Largest first: a narrower view matches several blocks, and the later,
    // narrower one must win.
    for (u32 i = widths.size(); i-- > 0;)
    {
        publisher->write(prefix);
        publisher->write("@media only screen and (max-width: ");
        publisher->write(decimal(widths[i]));
        publisher->write("px)\n");
        publisher->write(prefix);
        publisher->write("{\n");
        writeChildrenBreakPointCSS(widths[i], file, publisher);
        publisher->write(prefix);
        publisher->write("}\n");
    }
}

// --- the writer ---

stringw Diagram::getPublishedTitle() const
{
    // A document's title must say something: a page the user gave no title
    // goes by its name.
    for (u32 i = 0; i < Title.size(); ++i)
        if (Title[i] != u' ' && Title[i] != u'\t' && Title[i] != u'\n' && Title[i] != u'\r')
            return Title;
    if (!FileName.empty())
        return FileName;
    return getOutputPath(false);
}

stringw Diagram::writeContentForPlaceholder(WebHierarchicalElement* placeholder, IWriteFile* file,
                                            WebSitePublisher* publisher)
{
    if (placeholder && publisher)
        WebDocumentTextNode::writeChildrenHTML(file, publisher);
    return stringw();
}

stringw Diagram::writeHTML(IWriteFile* file, WebSitePublisher* publisher)
{
    if (!publisher)
        return stringw();
    WebSitePublisher& out = *publisher;
    const ScopedPageWrite pageWrite(out);
    Diagram* master = out.isNoFileOutput() ? nullptr : getMasterPage(true);
    Diagram& layoutPage = master ? *master : *this;
    const ScopedTemplateSubstitution substitution(out, master, this);

    IWriteFile* pageFile = out.openOutputFile(getOutputPath(out.isPreviewMode()));
    const ScopedOutputFile pageFileHolder(out, &WebSitePublisher::setPageOutputFile, pageFile);
    if (pageFile)
        out.setPageOutputFile(pageFile);
    else if (!out.isNoFileOutput() || !file)
        return stringw();
    IWriteFile* written = pageFile ? pageFile : file;

    const bool externalCss = out.usesExternalCss();
    IWriteFile* cssFile = nullptr;
    stringw cssFileName;
    if (externalCss)
    {
        const WebHierarchicalElement* folder = getParent();
        cssFileName = getCssFileName(folder ? &out.getCssClashNames(*folder) : nullptr);
        cssFile = out.openOutputFile(cssFileName);
        // Without files the caller's CSS file (if any) stays the target.
        out.setCssOutputFile(cssFile || !out.isNoFileOutput() ? cssFile : out.getCssOutputFile());
    }
    const ScopedOutputFile cssFileHolder(out, &WebSitePublisher::setCssOutputFile, cssFile);

    array<stringw> leftOut;
    writePhpLoginCode(publisher, master, &leftOut);
    for (const stringw& user : leftOut)
        out.addLoginLeftOut(user);

    if (!layoutPage.AdditionalHTMLCodeBeforeHeader.empty())
        out.writeHtmlCode(layoutPage.AdditionalHTMLCodeBeforeHeader);
    if (master && !AdditionalHTMLCodeBeforeHeader.empty())
        out.writeHtmlCode(AdditionalHTMLCodeBeforeHeader);

    // Document type and head.
    if (out.getHTMLVersion() == 2)
    {
        out.write("<!DOCTYPE html>\n<html");
        const stringw& language = Language.empty() && master ? master->Language : Language;
        if (!language.empty())
        {
            out.write(" lang=\"");
            out.write(kem::core::escapeHtmlAttribute(language), false);
            out.write("\"");
        }
        out.write("> \n<head>\n");
        out.write("\t<meta charset=\"utf-8\">\n");
    }
    else
    {
        out.write("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                  "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html>\n<head>\n");
        out.write("\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n");
    }
    if (isResponsive())
        out.write("\t<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");

    stringw headCode = layoutPage.AdditionalHTMLAttributes;
    if (const s32 at = headCode.find(generatorSwitch); at >= 0)
        headCode = headCode.subString(0, at) +
                   headCode.subString(at + static_cast<s32>(std::char_traits<char16_t>::length(generatorSwitch)),
                                      static_cast<s32>(headCode.size()));
    else
        out.write("\t<meta name=\"generator\" content=\"Quillfold\">\n");
    if (!headCode.empty())
        out.writeHtmlCode(headCode);
    if (master && !AdditionalHTMLAttributes.empty())
        out.writeHtmlCode(AdditionalHTMLAttributes);

    out.write("\t<title>");
    out.write(kem::core::escapeHtml(getPublishedTitle()), false);
    out.write("</title>\n");
    if (!Keywords.empty())
    {
        out.write("\t<meta name=\"keywords\" content=\"");
        out.write(kem::core::escapeHtmlAttribute(Keywords), false);
        out.write("\" />\n");
    }

    // Page-wide rules: a style block, or the CSS file.
    const char* prefix = externalCss ? "" : "\t\t";
    if (externalCss)
    {
        out.write("\t<link rel=\"stylesheet\" type=\"text/css\" href=\"");
        out.write(kem::core::escapeHtmlAttribute(getPageLinkTarget(cssFileName, publisher)), false);
        out.write("\">\n");
    }
    else
    {
        out.write("\t<style type=\"text/css\">\n");
        out.beginRawTextElement();
    }
    out.beginStyle(false, nullptr, nullptr);
    if (holdsType(this, ElementType::Heading) || holdsType(master, ElementType::Heading))
    {
        out.write(prefix);
        out.write("h1, h2, h3");
        // The lower levels have margins of their own in browsers as well,
        // which would move them off their place.
        const struct
        {
            const char16_t* tag;
            const char* selector;
        } lowerLevels[] = {{u"h4", ", h4"}, {u"h5", ", h5"}};
        for (const auto& level : lowerLevels)
            if (holdsHeadingTag(this, level.tag) || holdsHeadingTag(master, level.tag))
                out.write(level.selector);
        out.write(" { margin:0; padding:0; font-weight:normal; font-style:normal; }\n");
    }
    const struct
    {
        const char* selector;
        u32 color;
    } linkRules[] = {
        {"a { color:", layoutPage.LinkColor},
        {"a:visited { color:", layoutPage.LinkColorVisited},
        {"a:active { color:", layoutPage.LinkColorActive},
        {"a:hover { color:", layoutPage.LinkColorHover},
    };
    for (const auto& rule : linkRules)
    {
        out.write(prefix);
        out.write(rule.selector);
        out.write(cssColor(rule.color));
        out.write("; } \n");
    }
    if (BackgroundMode == EBM_IMAGE || BackgroundMode == EBM_GRADIENT || BackgroundMode == EBM_STYLED_BUTTON)
    {
        out.write(prefix);
        out.write("html, body { min-height: 100% } \n");
    }
    if (WebHierarchicalElement* root = getRoot(); root && root != this)
        for (WebHierarchicalElement* child : root->getChildren())
            if (child->getType() == ElementType::LinkStyle)
                static_cast<const WebLinkStyle*>(child)->writeCssRules(publisher);
    writeChildrenCSS(written, publisher);
    if (master)
        master->writeChildrenCSS(written, publisher);
    if (!externalCss)
    {
        if (master)
            master->writeMediaRules(written, publisher);
        writeMediaRules(written, publisher);
    }
    if (!layoutPage.AdditionalCSSStyle.empty())
        out.write(additionalCssText(layoutPage.AdditionalCSSStyle, publisher));
    if (externalCss)
        out.endStyle(false);
    else
    {
        out.endRawTextElement();
        out.write("\t</style>\n");
    }
    out.write("</head>\n<body");

    // The body's own style: the layout page's background, this page's size
    // and padding.
    const stringc heightText = stringc("height:") + decimal(ContentBounds.getHeight()) + "px;";
    const stringc widthText = stringc("width:") + decimal(ContentBounds.getWidth()) + "px;";
    out.beginStyle(false, nullptr, nullptr);
    out.write(externalCss ? "body { " : " style=\"");
    out.write(layoutPage.writeCSSBackground(publisher, false));
    if (!isResponsive())
    {
        out.write(heightText);
        out.write(" ");
        // A page without a width of its own is as wide as the window, as the
        // canvas shows it in any view: the view the run laid it out in is
        // not the page's width.
        if (layoutPage.CenterContent)
            out.write("width:90%;");
        else if (PageWidth > 0)
            out.write(widthText);
    }
    out.write("padding:");
    out.write(cssFourValues(Padding));
    out.write(" margin: 0;");
    out.endStyle(true);
    out.writeUserAttributes(layoutPage.AdditionalHTMLCodeBefore);
    out.write(">\n");

    if (layoutPage.CenterContent)
    {
        out.write("<div id=\"centerContentContainer\" ");
        out.beginStyle(false, nullptr, nullptr);
        out.write(externalCss ? "#centerContentContainer { " : "style=\"");
        out.write("position:absolute; left:0px; right:0px; margin-top:0px; margin-left:auto; margin-right:auto; ");
        out.write(heightText);
        out.write(" ");
        out.write(widthText);
        out.endStyle(true);
        out.write(">\n");
    }
    // The template's content placeholder writes this page's own content.
    layoutPage.writeChildrenHTML(written, publisher);
    if (layoutPage.CenterContent)
        out.write("</div>\n");

    if (externalCss)
    {
        // The media blocks close the CSS file, after every element's rule.
        out.beginStyle(false, nullptr, nullptr);
        if (master)
            master->writeMediaRules(nullptr, publisher);
        writeMediaRules(nullptr, publisher);
        out.endStyle(false);
    }
    out.write("</body>\n</html>");

    const char16_t* name = written->getFileNameW();
    return stringw(name ? name : u"");
}

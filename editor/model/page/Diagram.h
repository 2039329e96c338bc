#pragma once

#include "core/containers/kemArray.h"
#include "core/kemGeometry.h"
#include "core/text/kemString.h"
#include "model/page/IWebPage.h"
#include "model/richtext/WebDocumentTextNode.h"

namespace kem::render
{
class WebRenderer;
} // namespace kem::render

class SiblingPageNames;

// One web page of the site ("page"), published as one file. The page is a
// rich text element: its runs and page elements are the page body. On top it
// holds the page settings (file name, title, keywords, language, link
// colours, content size, centring, master page, code before the header),
// answers the names and paths it is published and linked under, finds its
// master page (a page template), lays the whole page out and writes it.
//
// Three inherited texts have a page meaning: AdditionalHTMLAttributes is
// extra code in the head, AdditionalHTMLCodeBefore extra attributes of the
// body tag, AdditionalCSSStyle extra CSS at the end of the page style.
//
// The name is kept as entered; file and path names are derived from it when
// asked (lower-cased), and it is made file-name safe whenever it is read
// from attributes, so it is never empty, only dots or starting with a dot.
//
// Its work is split by concern: data, names, paths and attributes
// (Diagram.cpp), layout and drawing (DiagramLayout.cpp), the HTML writer
// (DiagramHtml.cpp).
class Diagram : public ElementClass<Diagram, WebDocumentTextNode, ElementType::Page>, public IWebPage
{
public:
    explicit Diagram(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~Diagram() override;

    // --- WebHierarchicalElement ---

    // The file name.
    const kem::core::stringw& getName() const override;
    // Sets the file name exactly: no check, no undo.
    void setName(const kem::core::stringw& name) override;
    // With withCheck the name is made file-name safe and refused (false,
    // nothing changes) when a sibling of any type has it (letters compared
    // without case); without it the text is taken unchanged. A string change
    // is recorded when undo is given.
    bool renameWithUndo(const kem::core::stringw& name, UndoManager* undo, bool withCheck) override;
    // Writes the page's file (see DiagramHtml.cpp): the full name of the
    // file written, empty when nothing was written.
    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // The page keys, the text element's keys, then "UseMasterPage" and
    // "Master Page" (see the file for the property window's forms).
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // Appends the smallest number 1..20000 to the base of the name (before
    // its extension) when a sibling has the name; unchanged when all are
    // taken.
    void makeNameUnique() override;
    // A plain page (a template's copy is a plain page) with this page's
    // attributes and internals; no children.
    WebHierarchicalElement* clone() override;
    IWebPage* asWebPage() override { return this; }

    // --- WebDocumentNode ---

    // The element reset, then the draw layers are the single layer 0.
    void resetLayout() override;
    // The page background (only on the page's own draw layer), then the text
    // and the children.
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    // Nothing where the clear that begins draw painted the page's own
    // background already.
    void drawBackground(kem::render::WebRenderer* renderer, const kem::core::recti* rect, bool noClip) override;
    // A page keeps filling its parent.
    void setPositionType(kem::s32 type, UndoManager* undo) override;
    bool hasUserPositionAndSize() const override;
    bool editsTextOnClick() const override;
    bool isNotLayoutControlledByContainer() const override;
    bool canHaveBoxShadow() const override;
    // 0: the editor draws no guide outline around the page.
    kem::s32 editorHelperOutlineMask() const override;

    // --- IWebPage ---

    WebHierarchicalElement* getPageElement() override { return this; }
    kem::core::stringw getOutputPath(bool addHtml) const override;
    kem::core::stringw getRelativePathFrom(const WebHierarchicalElement* fromPage, bool addHtml) const override;
    void getMinimumPageSize(kem::s32& width, kem::s32& height) const override;
    kem::core::recti getContentBounds() const override { return ContentBounds; }
    const kem::core::array<kem::s32>& getDrawLayers() const override { return DrawLayers; }
    kem::core::stringw getRelativePathToRoot() const override;
    IWebPage* resolveForPublisher(const WebSitePublisher& publisher) override;
    kem::u32 getLinkColor() const override { return LinkColor; }
    kem::s32 getLinkTextFlags() const override { return LinkTextFlags; }

    // --- operations of the page ---

    // Lays the whole page out (see DiagramLayout.cpp) and computes the
    // content bounds: the editor's views pass inEditor (breakpoints of the
    // view width apply), the publisher not. Run it inside a render target.
    virtual void relayout(kem::render::WebRenderer* renderer, bool inEditor);
    // False for the page; the responsive page answers true.
    virtual bool isResponsive() const;

    // The file name, A-Z lowered with lowerCase, ".html" appended with
    // addHtml unless the (lowered) name ends in it.
    kem::core::stringw getFileName(bool lowerCase, bool addHtml) const;
    const kem::core::stringw& getFileNameRaw() const { return FileName; }
    // The enclosing folders' names as stored, outermost first, each followed
    // by '/', then the file name: the label pickers show.
    kem::core::stringw getDisplayPath() const;
    // True when no other folder or page beside this one (this page skipped
    // with skipSelf) would publish or preview to the file `name` gives, by
    // publishedNamesOf; true without parent.
    bool isFileNameUnique(const kem::core::stringw& name, bool skipSelf) const;
    // Replaces the extension (the text after the last '.', none when the
    // only '.' is the first character) by ext, through renameWithUndo
    // without check. False, nothing changed, when it is ext already.
    bool setFileExtension(const kem::core::stringw& ext, UndoManager* undo);
    // The page template this page uses: null when none is chosen, it is not
    // a page or is this page, or (with rejectChained) it uses a template of
    // its own.
    Diagram* getMasterPage(bool rejectChained) const;
    // refreshAutoGeneratedContent on element (this page when null) and every
    // element below it, depth first. True when any of them has generated
    // content or changed its children: what the page lays out may differ.
    bool refreshAutoGeneratedContentRecursive(WebHierarchicalElement* element);
    // Appends the layer unless it is there; elements that draw in an extra
    // pass call it during layout.
    void registerDrawLayer(kem::s32 layer);
    kem::s32 getDrawLayerCount() const { return static_cast<kem::s32>(DrawLayers.size()); }

    // --- the writer's parts (DiagramHtml.cpp) ---

    // This page's own content, for the content placeholder of its template:
    // the text element's children. Empty result.
    kem::core::stringw writeContentForPlaceholder(WebHierarchicalElement* placeholder, kem::io::IWriteFile* file,
                                                  WebSitePublisher* publisher);
    // One media block per breakpoint width, the largest first; nothing
    // without breakpoints.
    void writeMediaRules(kem::io::IWriteFile* file, WebSitePublisher* publisher);
    // The screen widths of the breakpoints below the page that hold values,
    // each once, ascending.
    void getBreakPointWidths(kem::core::array<kem::s32>& widths);
    // The PHP session code of protected pages and of the login page (not in
    // the preview run). Users left out of the login code for want of a
    // usable password are appended to leftOutUsers (may be null).
    void writePhpLoginCode(WebSitePublisher* publisher, Diagram* master,
                           kem::core::array<kem::core::stringw>* leftOutUsers = nullptr);
    // Whether this page publishes guarded (it or its template holds a
    // password protection element and the site has a login page) or is the
    // login page: such a page can only be published as PHP.
    bool isProtected() const;
    bool isLoginPage() const;
    // The page with this Id in container or its folders, the first in the
    // order of the tree; null when there is none.
    static Diagram* findPageWithId(const WebHierarchicalElement& container, kem::s32 id);
    // It or its template holds a password protection element while the
    // site names no login page: no guard can be written for it, and without
    // one its content would be served to everyone.
    bool lacksItsGuard() const;
    // It is the login page and holds a password protection element of its
    // own: it is published without a guard all the same, as visitors must
    // open it to log in. A protection in its template is how the other pages
    // of that template are protected, and says nothing of the login page.
    bool isUnguardedLoginPage() const;
    // The site-relative name of the page's external CSS file: the output
    // path without ".html" added, its last '.' made '_' when it is a page
    // file name, then ".css" ("about.html" gives "about_html.css"). siblings
    // (may be null: they are gathered anew) are cssClashNamesIn the page's
    // folder.
    kem::core::stringw getCssFileName(const SiblingPageNames* siblings = nullptr) const;
    // The names the pages of folder take that a page's CSS file must not
    // take: each page's file name with and without ".html" and the CSS file
    // name that rule gives it.
    static SiblingPageNames cssClashNamesIn(const WebHierarchicalElement& folder);

    // --- settings ---

    const kem::core::stringw& getTitle() const { return Title; }
    // The title the published page has: Title, or the page's name while
    // Title holds nothing but white space.
    kem::core::stringw getPublishedTitle() const;
    void setTitle(const kem::core::stringw& title) { Title = title; }
    const kem::core::stringw& getKeywords() const { return Keywords; }
    void setKeywords(const kem::core::stringw& keywords) { Keywords = keywords; }
    const kem::core::stringw& getLanguage() const { return Language; }
    void setLanguage(const kem::core::stringw& language) { Language = language; }
    kem::s32 getMasterPageId() const { return MasterPageId; }
    void setMasterPageId(kem::s32 id) { MasterPageId = id; }
    bool getUseMasterPage() const { return UseMasterPage; }
    void setUseMasterPage(bool use) { UseMasterPage = use; }
    bool getCenterContent() const { return CenterContent; }
    void setCenterContent(bool centre) { CenterContent = centre; }
    kem::u32 getLinkColorActive() const { return LinkColorActive; }
    kem::u32 getLinkColorHover() const { return LinkColorHover; }
    kem::u32 getLinkColorVisited() const { return LinkColorVisited; }
    void setLinkColors(kem::u32 normal, kem::u32 visited, kem::u32 active, kem::u32 hover);
    kem::s32 getPageWidth() const { return PageWidth; }
    kem::s32 getPageHeight() const { return PageHeight; }
    // Values below 1 mean automatic (0).
    void setPageSize(kem::s32 width, kem::s32 height);
    const kem::core::stringw& getAdditionalHTMLCodeBeforeHeader() const { return AdditionalHTMLCodeBeforeHeader; }
    void setAdditionalHTMLCodeBeforeHeader(const kem::core::stringw& code) { AdditionalHTMLCodeBeforeHeader = code; }
    void setHeadCode(const kem::core::stringw& code) { AdditionalHTMLAttributes = code; }
    void setBodyAttributes(const kem::core::stringw& attributes) { AdditionalHTMLCodeBefore = attributes; }
    void setExtraCss(const kem::core::stringw& css) { AdditionalCSSStyle = css; }

protected:
    // Every page (any kind) under the root except this one, in tree order:
    // the choices of "Master Page".
    void collectOtherPages(kem::core::array<Diagram*>& pages) const;
    // The page's name as read from attributes: made file-name safe.
    void readFileName(kem::io::IAttributes* attributes, const SAttributeOptions* options);
    void serializeMasterPage(kem::io::IAttributes* attributes, bool propertyWindow);
    void deserializeMasterPage(kem::io::IAttributes* attributes, bool propertyWindow);
    // The name part of the published file: the name lower-cased with
    // lowerCase and made file-name safe (the decimal Id when it is empty),
    // its extension ".php" with asPhp, ".html" added with addHtml unless it
    // ends in it.
    kem::core::stringw publishedFileName(bool lowerCase, bool addHtml, bool asPhp) const;
    // The published name before clashes made by the PHP rule are settled.
    kem::core::stringw plainPublishedFileName(bool lowerCase, bool addHtml, bool asPhp) const;
    kem::core::stringw outputPathOf(bool addHtml, bool asPhp) const;
    void addCssClashNames(SiblingPageNames& names) const;
    // Protected pages and the login page, except in the preview.
    bool publishesAsPhp(bool addHtml) const;
    void computeContentBounds();
    void accumulateContentBounds(WebHierarchicalElement* element);
    // The login page of the site, when the site names one that exists.
    Diagram* findLoginPage() const;
    // It or its template holds a password protection element.
    bool holdsProtection() const;

    kem::core::stringw FileName;
    kem::core::stringw Title;
    kem::core::stringw Keywords;
    kem::core::stringw Language;
    kem::s32 MasterPageId = -1;
    bool UseMasterPage = false;
    bool CenterContent = false;
    kem::u32 LinkColor = 0xFFA01FCB;
    kem::u32 LinkColorActive = 0xFF8018CB;
    // Alpha 0: colours are written without alpha, so it shows opaque.
    kem::u32 LinkColorHover = 0x00E3B4F3;
    kem::u32 LinkColorVisited = 0xFF800080;
    // Underline, added to linked text on this page; never changed.
    kem::s32 LinkTextFlags = 4;
    kem::s32 PageWidth = 0;
    kem::s32 PageHeight = 0;
    kem::core::stringw AdditionalHTMLCodeBeforeHeader;
    kem::core::recti ContentBounds;
    kem::core::array<kem::s32> DrawLayers;
};

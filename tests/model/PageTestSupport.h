#pragma once

// A small site for the page tests: a project root with pages, page kinds and
// folders, stand-ins for the page elements the page writer meets (a box with
// a style, a heading, a password protection, a content placeholder), and the
// layout a publishing run does before it writes a page.

#include "PublisherTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/files/IWriteFile.h"
#include "core/text/kemUtf.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/Diagram.h"
#include "model/page/PageLoginCode.h"
#include "model/page/WebPageKinds.h"
#include "model/site/WebDocument.h"
#include "model/site/WebFolder.h"
#include "model/tree/ElementFactory.h"
#include "render/ScopedRenderTarget.h"
#include "support/RecordingRenderer.h"
#include "support/Utf8Text.h"

#include <string>

namespace pagetest
{
// The shared one, for the callers that name it as this namespace's.
using ::utf8;

// A page element that writes a division with its style, the way the element
// writers do: the style attribute inline, its rule in the CSS file otherwise.
class TestBox : public ElementClass<TestBox, WebDocumentNode, ElementType::Image>
{
public:
    using ElementClass::ElementClass;
    kem::core::stringw writeHTML(kem::io::IWriteFile*, WebSitePublisher* publisher) override
    {
        if (!publisher)
            return {};
        publisher->write("<div");
        publisher->beginStyle(true, this, nullptr);
        publisher->write(writeCSSPositionAndSize(false));
        publisher->endStyle(true);
        publisher->write(" id=\"");
        publisher->write(getHTMLId(), false);
        publisher->write("\"></div>\n");
        return {};
    }
};

// Stand-ins that only need their type: a heading, a password protection.
class TestHeading : public ElementClass<TestHeading, WebDocumentNode, ElementType::Heading>
{
public:
    using ElementClass::ElementClass;
};
class TestProtection : public ElementClass<TestProtection, WebDocumentNode, ElementType::PasswordProtection>
{
public:
    using ElementClass::ElementClass;
};

// The login form as the editor builds it: it posts to its own page, so it
// names no action (an empty action is invalid).
class TestLoginForm : public ElementClass<TestLoginForm, WebDocumentNode, ElementType::Form>
{
public:
    using ElementClass::ElementClass;
    kem::core::stringw writeHTML(kem::io::IWriteFile*, WebSitePublisher* publisher) override
    {
        if (!publisher)
            return {};
        // With the token the login code takes posts with, as the form
        // element writes it on the login page.
        publisher->write("<form method=\"post\">");
        publisher->write(loginTokenField());
        publisher->write("<input name=\"name\"><input name=\"password\" type=\"password\">"
                         "<input type=\"submit\" value=\"OK\"></form>\n");
        return {};
    }
};

// A content placeholder: while its template is written for a page, the
// page's own content goes inside it.
class TestPlaceholder : public ElementClass<TestPlaceholder, WebDocumentNode, ElementType::ContentPlaceholder>
{
public:
    using ElementClass::ElementClass;
    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override
    {
        if (!publisher)
            return {};
        publisher->write("<div id=\"placeholder\">\n");
        Diagram* page = publisher->getPageBeingWritten();
        if (page && publisher->getTemplateBeingWritten() == getPage(false))
            page->writeContentForPlaceholder(this, file, publisher);
        publisher->write("</div>\n");
        return {};
    }
};

// Makes an element under parent, which holds it; the pointer is not counted.
template <class T> T* add(WebHierarchicalElement* parent)
{
    auto* element = new T(parent);
    element->drop();
    return element;
}

// A free-positioned element at (x, y) of w x h (a box unless said).
template <class T = TestBox> T* addBox(WebHierarchicalElement* parent, kem::s32 x, kem::s32 y, kem::s32 w, kem::s32 h)
{
    auto* box = add<T>(parent);
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    attributes->addInt("PositionType", WebDocumentNode::EPT_FREE);
    attributes->addPosition("Position", {x, y});
    attributes->addPosition("Size", {w, h});
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    box->deserializeAttributes(attributes.get(), &file);
    return box;
}

// The page uses master as its page template.
inline void useMaster(Diagram* page, const Diagram* master)
{
    page->setUseMasterPage(true);
    page->setMasterPageId(master->getId());
}

// A project root holding what the test adds.
struct SSite
{
    SSite() { registerModelElementTypes(); }

    template <class Page = Diagram> Page* addPage(WebHierarchicalElement* parent, const char16_t* name)
    {
        auto* page = add<Page>(parent ? parent : root.get());
        page->setName(name);
        return page;
    }
    WebFolder* addFolder(WebHierarchicalElement* parent, const char16_t* name)
    {
        auto* folder = add<WebFolder>(parent ? parent : root.get());
        folder->setName(name);
        return folder;
    }
    // Makes login the site's login page with these (name, hash) logins.
    void protect(Diagram* login, std::initializer_list<std::pair<const char16_t*, const char16_t*>> users)
    {
        SPasswordProtectionData& data = root->getPasswordProtectionData();
        data.pageId = login ? login->getId() : -1;
        data.users.clear();
        for (const auto& [name, hash] : users)
            data.users.push_back({name, hash});
    }

    kem::RefPtr<WebDocument> root = kem::RefPtr<WebDocument>::adopt(new WebDocument);
};

// The layout of a publishing run: the page at its base sizes in a view of
// width x height.
inline void layOutForPublishing(Diagram& page, kem::s32 width = 800, kem::s32 height = 600)
{
    kem::test::RecordingRenderer renderer;
    auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, width, height);
    page.relayout(&renderer, false);
}

// The page written through a publisher that writes no files: the page's
// bytes (and, with an external stylesheet, the CSS in css).
struct SWrittenPage
{
    std::string html;
    std::string css;
};
inline SWrittenPage writeToMemory(Diagram& page, bool externalCss = false, kem::s32 htmlVersion = 2)
{
    MemoryPublisher out(externalCss);
    out.publisher->setHTMLVersion(htmlVersion);
    out.publisher->setPhpPagesEnabled(true);
    page.writeHTML(out.page.get(), out.publisher.get());
    return {out.pageText(), out.cssText()};
}
} // namespace pagetest

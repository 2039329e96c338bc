#pragma once

#include "core/attributes/IAttributes.h"
#include "model/element/SLayoutOptions.h"
#include "model/element/WebDocumentNode.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/IWebPage.h"
#include "model/tree/SAttributeOptions.h"
#include "render/ScopedRenderTarget.h"
#include "support/RecordingRenderer.h"

#include <functional>
#include <utility>

// Until the page class arrives, a page element that answers "page" and the
// page interface with values a test sets.
class TestPage : public ElementClass<TestPage, WebDocumentNode, ElementType::Page>, public IWebPage
{
public:
    // The page's own defaults: it fills the view, shows a colour and takes
    // dragged elements.
    explicit TestPage(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr)
        : ElementClass(parent, undo)
    {
        PositionType = EPT_FILL;
        BackgroundMode = EBM_COLOR;
        BorderWidth = 0;
        AcceptsDraggedLayoutChildren = true;
    }

    bool hasUserPositionAndSize() const override { return false; }
    bool canHaveBoxShadow() const override { return false; }
    IWebPage* asWebPage() override { return this; }

    WebHierarchicalElement* getPageElement() override { return this; }
    kem::core::stringw getOutputPath(bool) const override { return OutputPath; }
    kem::core::stringw getRelativePathFrom(const WebHierarchicalElement* fromPage, bool) const override
    {
        if (!fromPage || fromPage->getParent() == getParent())
            return OutputPath;
        const IWebPage* from = const_cast<WebHierarchicalElement*>(fromPage)->asWebPage();
        return (from ? from->getRelativePathToRoot() : kem::core::stringw()) + OutputPath;
    }

    void getMinimumPageSize(kem::s32& width, kem::s32& height) const override
    {
        width = MinimumWidth;
        height = MinimumHeight;
    }
    kem::core::recti getContentBounds() const override { return ContentBounds; }
    const kem::core::array<kem::s32>& getDrawLayers() const override { return DrawLayers; }
    kem::core::stringw getRelativePathToRoot() const override { return RelativePathToRoot; }
    IWebPage* resolveForPublisher(const WebSitePublisher&) override
    {
        return WrittenFor ? static_cast<IWebPage*>(WrittenFor) : this;
    }

    kem::u32 getLinkColor() const override { return LinkColor; }
    kem::s32 getLinkTextFlags() const override { return LinkTextFlags; }

    // What getOutputPath answers: the page's path in the site.
    kem::core::stringw OutputPath;
    kem::s32 MinimumWidth = 0;
    kem::s32 MinimumHeight = 0;
    kem::core::recti ContentBounds;
    kem::core::array<kem::s32> DrawLayers;
    kem::core::stringw RelativePathToRoot;
    kem::u32 LinkColor = 0xffa01fcb;
    kem::s32 LinkTextFlags = 0x4;
    // The page being written while this one stands as its template.
    TestPage* WrittenFor = nullptr;
};

// Reads a project-file form attribute set built by `fill` into the node: the
// way the project reader configures an element. Readers take the first
// attribute of a name.
inline void readFileForm(WebDocumentNode& node, const std::function<void(kem::io::IAttributes&)>& fill)
{
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    fill(*attributes);
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    node.deserializeAttributes(attributes.get(), &file);
}

// A page element made under parent (which holds it), configured by the
// caller; the pointer is not counted.
inline WebDocumentNode* addNode(WebHierarchicalElement* parent)
{
    auto* node = new WebDocumentNode(parent);
    node->drop();
    return node;
}

// Lays the tree out the way the page does: inside a render target of the
// view's size, one pass (and the final one when asked).
inline void layOut(kem::test::RecordingRenderer& renderer, WebDocumentNode& root, kem::s32 viewWidth,
                   kem::s32 viewHeight, bool ignoreBreakpoints = false)
{
    auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, viewWidth, viewHeight);
    SLayoutOptions options;
    options.ignoreBreakpoints = ignoreBreakpoints;
    root.resetLayout();
    root.layout(&renderer, options, nullptr);
}

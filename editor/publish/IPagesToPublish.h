#pragma once

class WebHierarchicalElement;

namespace kem::render
{
class WebRenderer;
} // namespace kem::render

// What the publishing run needs of the page class beyond the element tree
// and writeHTML: which template a page is drawn with, and its layout. The
// page class answers through a small adapter; tests use fake pages.
class IPagesToPublish
{
public:
    virtual ~IPagesToPublish() = default;

    // The page template the page uses (a template that uses another one does
    // not count), or null.
    virtual WebHierarchicalElement* getTemplatePage(WebHierarchicalElement& page) = 0;
    // Rebuilds what the page and the elements on it generate from the rest of
    // the site (menu entries and the like).
    virtual void refreshGeneratedContent(WebHierarchicalElement& page) = 0;
    // Lays the whole page out as the published site shows it (not for the
    // editor), with the renderer measuring.
    virtual void relayout(WebHierarchicalElement& page, kem::render::WebRenderer& renderer) = 0;
};

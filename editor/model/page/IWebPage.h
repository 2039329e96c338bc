#pragma once

#include "core/containers/kemArray.h"
#include "core/kemGeometry.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

class WebHierarchicalElement;
class WebSitePublisher;

// What a page element needs of the page it lies on, and nothing more. The
// page class implements it and hands it out through
// WebHierarchicalElement::asWebPage; the model tests use a small test page.
class IWebPage
{
public:
    // The element that is this page. Never null.
    virtual WebHierarchicalElement* getPageElement() = 0;
    // The page's path in the published site ('/' separators, folders
    // included); addHtml appends ".html" unless the name ends in it.
    virtual kem::core::stringw getOutputPath(bool addHtml) const = 0;
    // The link to this page from the page fromPage: its file name when
    // fromPage is null or lies beside it, else "../" per folder around
    // fromPage and the output path.
    virtual kem::core::stringw getRelativePathFrom(const WebHierarchicalElement* fromPage, bool addHtml) const = 0;

    // The least size of the page's content (0 = automatic on that axis): a
    // page laid out as the root of a pass takes at least this much room.
    virtual void getMinimumPageSize(kem::s32& width, kem::s32& height) const = 0;
    // The rectangle the page's content covers after its last relayout; page
    // backgrounds fill it rather than the page's own rectangle.
    virtual kem::core::recti getContentBounds() const = 0;
    // The draw layers elements registered during the last layout, in paint
    // order (at least layer 0).
    virtual const kem::core::array<kem::s32>& getDrawLayers() const = 0;
    // "../" once for every folder around the page: the prefix that turns a
    // site-relative path into one relative to the page's file.
    virtual kem::core::stringw getRelativePathToRoot() const = 0;
    // The page whose folder counts for links written through `publisher`:
    // the page being written when this page is the template written on its
    // behalf, else this page. Never null.
    virtual IWebPage* resolveForPublisher(const WebSitePublisher& publisher) = 0;
    // The look of linked text on this page that no link style colours: the
    // page's link colour (ARGB) and the text style flags added to it.
    virtual kem::u32 getLinkColor() const = 0;
    virtual kem::s32 getLinkTextFlags() const = 0;

protected:
    ~IWebPage() = default;
};

#include "publish/WebSitePublishingRun.h"

#include "core/FilesBelowFolder.h"
#include "model/ElementTypeCodes.h"
#include "model/WebDocument.h"
#include "model/WebFolder.h"
#include "publish/IPagesToPublish.h"
#include "render/ScopedRenderTarget.h"
#include "render/WebRenderer.h"

#include <unordered_set>

using kem::core::stringw;

namespace
{
// Templates reach the site only through the pages that use them, and mind
// maps never do.
bool isPublishedAsFile(const WebHierarchicalElement& page)
{
    const ElementTypeCode type = page.getType();
    return type == ElementType::Page || type == ElementType::ResponsivePage;
}
} // namespace

// The base keeps the current page as the page class; the run compares tree
// elements with it, so it keeps its own.
WebSitePublishingRun::WebSitePublishingRun(WebDocument* site, const char16_t* targetFolder,
                                           WebHierarchicalElement* currentPage, bool previewMode, bool noFileOutput,
                                           IAskUserForOverwriteFileCallback* overwriteCallback, IPagesToPublish& pages)
    : WebSitePublisher(site, targetFolder, nullptr, previewMode, noFileOutput, overwriteCallback),
      CurrentPageElement(currentPage), Pages(pages)
{
}

stringw WebSitePublishingRun::publish()
{
    WebDocument* site = getSite();
    if (!site)
        return stringw();
    if (!isNoFileOutput())
        makeFolders(*site);

    kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
    if (!renderer)
        return stringw();
    setRenderer(renderer);

    WebElementList pages;
    site->collectAllOfType(ElementType::Page, pages, false);
    stringw currentPageFile;
    {
        const auto measuring = kem::render::ScopedRenderBegin::measuring(renderer);
        for (WebHierarchicalElement* page : pages)
            if (isPublishedAsFile(*page))
                Pages.relayout(*page, *renderer);

        // A template shared by many pages is laid out once; a page that was
        // laid out as the template of an earlier one is not laid out again.
        std::unordered_set<const WebHierarchicalElement*> laidOut;
        for (WebHierarchicalElement* page : pages)
        {
            if (!isPublishedAsFile(*page))
                continue;
            if (WebHierarchicalElement* templatePage = Pages.getTemplatePage(*page))
                if (laidOut.insert(templatePage).second)
                    layOut(*templatePage, *renderer, !isNoFileOutput());
            if (laidOut.insert(page).second)
                layOut(*page, *renderer, !isNoFileOutput());

            resetPageState();
            const kem::s32 failuresBefore = getReport().failed();
            const stringw written = page->writeHTML(nullptr, this);
            const bool whole = !written.empty() && getReport().failed() == failuresBefore;
            if (whole)
                notePageWritten();
            if (page == CurrentPageElement && whole)
                currentPageFile = written;
        }
    }
    if (!isNoFileOutput())
        copyFilesToBePublished();
    setRenderer(nullptr);
    return currentPageFile;
}

void WebSitePublishingRun::makeFolders(WebHierarchicalElement& site)
{
    WebElementList folders;
    site.collectAllOfType(ElementType::Folder, folders, false);
    // Each folder comes before the folders inside it. One that cannot be
    // made shows in the failures of the pages inside.
    for (WebHierarchicalElement* folder : folders)
        kem::core::createDirectoriesBelow(getTargetFolder(), static_cast<WebFolder*>(folder)->getFolderPath());
}

void WebSitePublishingRun::layOut(WebHierarchicalElement& page, kem::render::WebRenderer& renderer, bool refresh)
{
    if (refresh)
        Pages.refreshGeneratedContent(page);
    Pages.relayout(page, renderer);
}

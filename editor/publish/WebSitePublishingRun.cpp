#include "publish/WebSitePublishingRun.h"

#include "core/threads/BackgroundFileWriter.h"
#include "core/threads/ParallelForEachIndex.h"
#include "core/files/FilesBelowFolder.h"
#include "core/files/IWriteFile.h"
#include "model/element/SLayoutOptions.h"
#include "model/output/IKnownPasswordsQuestion.h"
#include "model/output/SiteOutputFiles.h"
#include "model/page/Diagram.h"
#include "model/site/KnownPasswords.h"
#include "model/site/PublishedNames.h"
#include "model/site/WebDocument.h"
#include "model/site/WebFolder.h"
#include "model/tree/ElementTypeCodes.h"
#include "publish/ParallelPageDrafts.h"
#include "publish/ParallelPageLayout.h"
#include "render/ScopedRenderTarget.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <unordered_set>
#include <utility>
#include <vector>

using kem::core::stringw;

namespace
{
// The files opened for a page, by path, until they are handed on: those
// still held when it goes (a hand-over cut short) are released as the page's
// writer would release them.
class PageFilesHeld
{
public:
    explicit PageFilesHeld(SiteOutputFiles& files) : Files(files) {}
    ~PageFilesHeld()
    {
        for (const auto& [relativePath, file] : List)
            if (file)
                Files.release(file);
    }
    PageFilesHeld(const PageFilesHeld&) = delete;
    PageFilesHeld& operator=(const PageFilesHeld&) = delete;

    std::vector<std::pair<stringw, kem::io::IWriteFile*>> List;

private:
    SiteOutputFiles& Files;
};

// The site's login page when it is published as a page, else null.
const Diagram* publishedLoginPage(WebDocument& site)
{
    const kem::s32 loginId = site.getPasswordProtectionData().pageId;
    if (loginId == -1)
        return nullptr;
    const WebHierarchicalElement* login = site.findById(loginId, true);
    if (!login || !login->isOfType(ElementType::Page) || !isPublishedAsFile(*login))
        return nullptr;
    return static_cast<const Diagram*>(login);
}

// The page kind the site names as its login page when the run cannot
// publish it as one, else null.
const Diagram* unpublishableLoginPage(WebDocument& site)
{
    const kem::s32 loginId = site.getPasswordProtectionData().pageId;
    if (loginId == -1)
        return nullptr;
    const WebHierarchicalElement* login = site.findById(loginId, true);
    if (!login || !login->isOfType(ElementType::Page) || isPublishedAsFile(*login))
        return nullptr;
    return static_cast<const Diagram*>(login);
}
} // namespace

stringw WebSitePublishingRun::publish()
{
    WebDocument* site = getSite();
    if (!site)
        return stringw();
    // Asked before anything is written into the target: going back leaves it
    // as it is.
    // The preview runs no PHP and is seen by its author only.
    if (IKnownPasswordsQuestion* question = getKnownPasswordsQuestion();
        question && !isPreviewMode() && !isNoFileOutput())
        if (const kem::core::array<stringw> known = loginsWithTemplatePasswords(site->getPasswordProtectionData());
            !known.empty() && !question->publishWithKnownPasswords(known))
        {
            noteTurnedBack();
            return stringw();
        }
    forgetSiteIndexes();
    kem::core::array<WebHierarchicalElement*> folders;
    kem::core::array<WebHierarchicalElement*> found;
    indexSite(*site, folders, found);
    if (!isNoFileOutput())
        makeFolders(folders);

    kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
    if (!renderer)
        return stringw();
    setRenderer(renderer);

    // A template or a mind map chosen as the login page is refused rather
    // than published: templates and mind maps never become files, and one
    // written as a page would show its own layout without the content of
    // any page. The protected pages keep their guard (nothing of them is
    // served without a login) and the user learns why no one can log in.
    // The preview writes no PHP, so nothing is locked there.
    if (!isPreviewMode())
        if (const Diagram* login = unpublishableLoginPage(*site))
            noteRefusedLoginPage(login->getDisplayPath());
    // A protection on the login page cannot guard it: no visitor could reach
    // the form to log in. The page is published open, and the user told.
    if (!isPreviewMode())
        if (const Diagram* login = publishedLoginPage(*site); login && login->isUnguardedLoginPage())
            noteUnguardedLoginPage(login->getDisplayPath());

    std::vector<Diagram*> pages;
    for (WebHierarchicalElement* page : found)
        if (isPublishedAsFile(*page))
            pages.push_back(static_cast<Diagram*>(page));

    stringw currentPageFile;
    // The pages whose files were handed to the writer: whether each got to
    // disk whole is known when the writer has finished.
    std::vector<std::pair<Diagram*, stringw>> pagesHandedOver;
    if (!isNoFileOutput())
        Writer = std::make_unique<kem::io::BackgroundFileWriter>();
    {
        // Always the measuring context's own size, never that of a window
        // showing the project: the same project publishes the same bytes
        // whatever size the editor had. A page wider than it (its own width,
        // or elements reaching further) still widens itself.
        const auto measuring = kem::render::ScopedRenderBegin::measuring(renderer);
        // Pages of texts alone are laid out on every core; the rest here,
        // in order.
        const std::vector<bool> laidOutAside = ParallelPageLayout(*renderer, pages).layOut();
        // The renderer learns each page's texts a few pages before its
        // layout, to measure them meanwhile where it can.
        constexpr size_t pagesAhead = 4;
        // As relayout lays a page out for publishing: breakpoints ignored.
        SLayoutOptions published;
        published.ignoreBreakpoints = true;
        size_t announced = 0;
        for (size_t i = 0; i < pages.size(); ++i)
        {
            if (laidOutAside[i])
                continue;
            for (; announced < pages.size() && announced <= i + pagesAhead; ++announced)
                if (!laidOutAside[announced])
                    pages[announced]->measureTextsAhead(renderer, published);
            pages[i]->relayout(renderer, false);
        }

        // A template shared by many pages is laid out once; a page that was
        // laid out as the template of an earlier one is not laid out again.
        // A page keeps its layout of the first pass unless it holds
        // generated content (see layOut). All of it before any page is
        // written: pages are drafted on other threads meanwhile.
        std::unordered_set<const Diagram*> laidOut;
        for (size_t i = 0; i < pages.size(); ++i)
        {
            Diagram* page = pages[i];
            if (Diagram* templatePage = page->getMasterPage(true))
                if (laidOut.insert(templatePage).second)
                    layOut(*templatePage, *renderer, !isPublishedAsFile(*templatePage));
            // One laid out aside holds texts alone, nothing generated.
            if (laidOut.insert(page).second && !laidOutAside[i])
                layOut(*page, *renderer, false);
        }

        // From here on nothing in the site changes until its pages are
        // written.
        const WebDocument::ScopedLoginPageKnown loginPageKnown(*site);
        // The preview runs no PHP and shows the page to its author only.
        std::vector<bool> unguarded(pages.size(), false);
        if (!isPreviewMode() && !isNoFileOutput())
        {
            // Each a look through its page and, with a login page, the site:
            // on every core, while nothing changes.
            std::vector<char> lacking(pages.size(), 0);
            const auto lookThrough = [&](size_t i) { lacking[i] = pages[i]->lacksItsGuard(); };
            constexpr size_t fewestEach = 16;
            kem::core::forEachIndexOnEveryCore(pages.size(), lookThrough, fewestEach);
            for (size_t i = 0; i < pages.size(); ++i)
                unguarded[i] = lacking[i] != 0;
        }
        std::unique_ptr<ParallelPageDrafts> drafts;
        if (Writer && PagesDrafted)
        {
            std::vector<bool> candidates = unguarded;
            candidates.flip();
            drafts = std::make_unique<ParallelPageDrafts>(*this, pages, std::move(candidates));
        }
        SPageDraft drafted;
        for (size_t i = 0; i < pages.size(); ++i)
        {
            Diagram* page = pages[i];
            const bool isDrafted = drafts && drafts->take(i, drafted);
            if (unguarded[i])
            {
                noteFailure(getTargetFolder() + page->getOutputPath(false), stringw(), EPublishFailure::NoLoginPage);
                continue;
            }
            resetPageState();
            const kem::s32 failuresBefore = getReport().failed();
            const stringw written = isDrafted ? handOver(*page, drafted) : page->writeHTML(nullptr, this);
            if (written.empty())
                continue;
            if (!isNoFileOutput())
            {
                pagesHandedOver.emplace_back(page, written);
                continue;
            }
            if (getReport().failed() == failuresBefore)
            {
                notePageWritten();
                if (page == getCurrentPage())
                    currentPageFile = written;
            }
        }
    }
    finishBackgroundWrites();
    // A picture of the page that failed is reported on its own; the page
    // itself counts as written when its file is logged whole.
    for (const auto& [page, written] : pagesHandedOver)
        if (isLogged(written))
        {
            notePageWritten();
            if (page == getCurrentPage())
                currentPageFile = written;
        }
    if (!isNoFileOutput())
        copyFilesToBePublished();
    setRenderer(nullptr);
    return currentPageFile;
}

stringw WebSitePublishingRun::handOver(Diagram& page, SPageDraft& drafted)
{
    // Opened in the order the page's writer opened them, each through the
    // overwrite question and into the log, as the writer's own would be.
    PageFilesHeld opened(files());
    for (size_t i = 0; i < drafted.files.size(); ++i)
    {
        // Left unused when the file may not be opened.
        DraftedFileOpened = std::move(drafted.files[i].opened);
        kem::io::IWriteFile* file = openOutputFile(drafted.files[i].relativePath);
        DraftedFileOpened = kem::platform::ConfinedOutputFile();
        // Without its page file the writer stops before any other, and
        // before it asks for any name.
        if (!file && i == 0)
            return stringw();
        opened.List.emplace_back(drafted.files[i].relativePath, file);
    }
    // The writer asks for the names of the files the page needs once its
    // own files are open: asked here in its order, they are registered as
    // its would be. A name the run gives otherwise (another file got it on
    // an earlier page), or a picture's size, is not in the drafted bytes:
    // the page is written again, into the files opened for it.
    for (const SDraftedFileName& name : drafted.names)
        if (askAgain(name) != name.answer || !sameSize(name))
            return writeAgain(page, opened.List);
    stringw pageFile;
    for (size_t i = 0; i < opened.List.size(); ++i)
    {
        kem::io::IWriteFile* file = std::exchange(opened.List[i].second, nullptr);
        if (!file)
            continue;
        const CMemoryWriteFile& bytes = *drafted.files[i].bytes;
        files().write(file, reinterpret_cast<const char*>(bytes.getData()), static_cast<kem::u32>(bytes.getSize()));
        if (i == 0)
            if (const char16_t* name = file->getFileNameW())
                pageFile = name;
        files().release(file);
    }
    return pageFile;
}

stringw WebSitePublishingRun::askAgain(const SDraftedFileName& name)
{
    switch (name.asked)
    {
    case SDraftedFileName::EAsked::File:
        return addFileToBePublished(name.sourcePath, name.owner, name.builtIn);
    case SDraftedFileName::EAsked::LinkedFile:
        return addLinkedFileToBePublished(name.sourcePath);
    case SDraftedFileName::EAsked::Image:
        return publishImage(name.owner);
    case SDraftedFileName::EAsked::RuntimeScript:
        return addRuntimeScript(name.sourcePath);
    }
    return stringw();
}

bool WebSitePublishingRun::sameSize(const SDraftedFileName& name)
{
    if (name.asked != SDraftedFileName::EAsked::Image || !name.owner)
        return true;
    return name.owner->getWidth() == name.width && name.owner->getHeight() == name.height;
}

stringw WebSitePublishingRun::writeAgain(Diagram& page, std::vector<std::pair<stringw, kem::io::IWriteFile*>>& opened)
{
    setFilesToReopen(std::exchange(opened, {}));
    // The writer's own hands on those it opens; the others are let go here,
    // however it ends.
    struct SNotReopened
    {
        WebSitePublishingRun& run;
        ~SNotReopened() { PageFilesHeld(run.files()).List = run.takeFilesNotReopened(); }
    } notReopened{*this};
    return page.writeHTML(nullptr, this);
}

kem::io::IWriteFile* WebSitePublishingRun::createOutputFile(const stringw& relativePath)
{
    if (!Writer)
        return WebSitePublisher::createOutputFile(relativePath);
    return Writer->createFile(getTargetFolder(), relativePath, std::exchange(DraftedFileOpened, {}));
}

void WebSitePublishingRun::finishBackgroundWrites()
{
    if (!Writer)
        return;
    // A file still held would reach the writer after it has finished.
    setPageOutputFile(nullptr);
    setCssOutputFile(nullptr);
    for (const stringw& failed : Writer->finish())
        noteFailure(failed, stringw(), EPublishFailure::WriteFailed);
    Writer.reset();
}

void WebSitePublishingRun::makeFolders(const kem::core::array<WebHierarchicalElement*>& folders)
{
    // Each folder comes before the folders inside it. One that cannot be
    // made shows in the failures of the pages inside.
    for (WebHierarchicalElement* folder : folders)
        kem::core::createDirectoriesBelow(getTargetFolder(), static_cast<WebFolder*>(folder)->getFolderPath());
}

void WebSitePublishingRun::layOut(Diagram& page, kem::render::WebRenderer& renderer, bool notLaidOutYet)
{
    // Menus and the like list the site as it is now. A page without any
    // keeps the layout of the first pass: laying it out again would give
    // the same. One with some is laid out again even when no children
    // changed: a menu's entries may have changed their texts.
    const bool changed = !isNoFileOutput() && page.refreshAutoGeneratedContentRecursive(nullptr);
    if (changed || notLaidOutYet)
        page.relayout(&renderer, false);
}

#include "publish/PageDraftPublisher.h"

#include "core/files/CMemoryWriteFile.h"
#include "model/page/Diagram.h"
#include "model/tree/ElementTypeCodes.h"
#include "publish/SubtreeOfTypes.h"

#include <utility>

using kem::core::stringw;

namespace
{
// The elements whose writers only read (their page, the site's tree, their
// pictures' names and sizes, the publisher) and use nothing shared besides:
// no renderer, no pixels, no cache filled on first use. Anything else on a
// page has it written by the run itself.
constexpr ElementTypeCode draftableTypes[] = {
    ElementType::Page,     ElementType::ResponsivePage, ElementType::StylePage,      ElementType::TextNode,
    ElementType::TextSpan, ElementType::Hyperlink,      ElementType::BulletListData, ElementType::Heading,
    ElementType::Heading2, ElementType::Heading3,       ElementType::Heading4,       ElementType::Heading5,
    ElementType::ContentPlaceholder, ElementType::Image,
};

} // namespace

PageDraftPublisher::PageDraftPublisher(const WebSitePublisher& run)
    : WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr)
{
    draftFor(run);
    // Pages drafted one after another mostly share their folder: a few kept
    // are enough, and the threads together hold few descriptors.
    constexpr size_t foldersKept = 8;
    Folders = std::make_unique<kem::platform::OpenFoldersBelow>(getTargetFolder(), foldersKept);
}

bool PageDraftPublisher::canDraft(const Diagram& page)
{
    if (!isSubtreeOfTypes(page, draftableTypes))
        return false;
    const Diagram* templatePage = page.getMasterPage(true);
    return !templatePage || isSubtreeOfTypes(*templatePage, draftableTypes);
}

bool PageDraftPublisher::draft(Diagram& page, SPageDraft& draft)
{
    draft.files.clear();
    draft.names.clear();
    beginDraftedPage();
    resetPageState();
    page.writeHTML(nullptr, this);
    const bool whole = !isDraftSpoiled() && !hadWriteError() && getReport().skipped == 0 && !Opened.empty();
    if (whole)
        for (auto& [relativePath, file] : Opened)
            draft.files.push_back({relativePath, std::move(file), {}});
    Opened.clear();
    if (whole)
        draft.names = getDraftedNames();
    return whole;
}

void PageDraftPublisher::openFilesAhead(SPageDraft& draft)
{
    for (SDraftedFile& file : draft.files)
    {
        file.opened = Folders->openOutputFile(file.relativePath);
        file.opened.compareNow(file.bytes->getData(), file.bytes->getSize());
    }
}

kem::io::IWriteFile* PageDraftPublisher::createOutputFile(const stringw& relativePath)
{
    // Named as the run's file would be: a writer may ask the name (a PHP
    // page is known by it).
    auto* file = new CMemoryWriteFile;
    file->setFileName(getTargetFolder() + relativePath);
    Opened.emplace_back(relativePath, kem::RefPtr<CMemoryWriteFile>::share(file));
    return file;
}

#include "publish/PageDraftPublisher.h"

#include "core/IWriteFile.h"
#include "model/page/Diagram.h"
#include "model/tree/ElementTypeCodes.h"

#include <algorithm>
#include <limits>

using kem::s32;
using kem::u32;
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

bool isDraftable(const WebHierarchicalElement& element)
{
    if (std::find(std::begin(draftableTypes), std::end(draftableTypes), element.getType()) ==
        std::end(draftableTypes))
        return false;
    for (const WebHierarchicalElement* child : element.getChildren())
        if (!isDraftable(*child))
            return false;
    return true;
}
} // namespace

// A page's file in memory, named as the run's file would be (a writer may
// ask the name: a PHP page is known by it).
class PageDraftPublisher::CDraftFile : public kem::io::IWriteFile
{
public:
    explicit CDraftFile(const stringw& fullPath) : FilenameW(fullPath), Filename(fullPath) {}

    s32 write(const void* buffer, u32 sizeToWrite) override
    {
        constexpr size_t limit = static_cast<size_t>(std::numeric_limits<s32>::max());
        const size_t size = std::min<size_t>(sizeToWrite, limit - std::min(Bytes.size(), limit));
        if (size == 0 || !buffer)
            return 0;
        Bytes.append(static_cast<const char*>(buffer), size);
        return static_cast<s32>(size);
    }
    // Pages are written front to back: a draft cannot go back, and a writer
    // that tries fails as it would on a file it cannot seek.
    bool seek(s32 finalPos, bool relativeMovement) override
    {
        return (relativeMovement ? finalPos == 0 : finalPos == getPos());
    }
    s32 getPos() const override { return static_cast<s32>(Bytes.size()); }
    const char* getFileName() const override { return Filename.c_str(); }
    const char16_t* getFileNameW() const override { return FilenameW.c_str(); }

    std::string takeBytes() { return std::move(Bytes); }

private:
    stringw FilenameW;
    kem::core::stringc Filename;
    std::string Bytes;
};

PageDraftPublisher::PageDraftPublisher(const WebSitePublisher& run)
    : WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr),
      ImageSubDirectory(run.getImageSubDirectory()), TrustedFolders(run.getTrustedSourceFolders())
{
    draftFor(run);
}

bool PageDraftPublisher::canDraft(const Diagram& page)
{
    if (!isDraftable(page))
        return false;
    const Diagram* templatePage = page.getMasterPage(true);
    return !templatePage || isDraftable(*templatePage);
}

bool PageDraftPublisher::draft(Diagram& page, SPageDraft& draft)
{
    draft.files.clear();
    draft.names.clear();
    beginDraftedPage(ImageSubDirectory, TrustedFolders);
    resetPageState();
    page.writeHTML(nullptr, this);
    const bool whole = !isDraftSpoiled() && !hadWriteError() && getReport().skipped == 0 && !Opened.empty();
    for (auto& [relativePath, file] : Opened)
    {
        if (whole)
            draft.files.push_back({relativePath, file->takeBytes()});
        file->drop();
    }
    Opened.clear();
    if (whole)
        draft.names = getDraftedNames();
    return whole;
}

kem::io::IWriteFile* PageDraftPublisher::createOutputFile(const stringw& relativePath)
{
    auto* file = new CDraftFile(getTargetFolder() + relativePath);
    file->grab();
    Opened.emplace_back(relativePath, file);
    return file;
}

#pragma once

#include "core/files/CMemoryWriteFile.h"
#include "core/IReferenceCounted.h"
#include "core/platform/kemConfinedOutputFile.h"
#include "core/platform/kemOpenFoldersBelow.h"
#include "model/output/WebSitePublisher.h"

#include <memory>
#include <utility>
#include <vector>

class Diagram;

// A file of a drafted page: where the run is to write it, and its bytes.
struct SDraftedFile
{
    kem::core::stringw relativePath;
    kem::RefPtr<CMemoryWriteFile> bytes;
    // The file opened ahead on the drafting thread (made, or the one there
    // to be replaced); not open when it was not, or could not be: the run
    // then opens it itself, and meets the failure where it reports it.
    kem::platform::ConfinedOutputFile opened;
};

// A page drafted: its files, in the order its writer opened them, and the
// names it gave the files it needs, in the order it asked for them.
struct SPageDraft
{
    std::vector<SDraftedFile> files;
    std::vector<SDraftedFileName> names;
};

// Writes pages of a run into memory, on a thread other than the run's, while
// the run writes other pages: see WebSitePublisher::isDrafting. One draft
// publisher serves one thread; the pages it drafts and their templates are
// only read, as are the site's tree and the run's index of link targets.
class PageDraftPublisher : public WebSitePublisher
{
public:
    // Takes run's settings and its index of link targets, which the run has
    // made (indexSite) before.
    explicit PageDraftPublisher(const WebSitePublisher& run);

    // Whether page, its template and everything on them are elements whose
    // writers read nothing but their page, the site's tree, their pictures'
    // names and sizes and the publisher, and change nothing: those may be
    // written on several threads at once. A writer that draws would have
    // spoiled the draft anyway, but only after it had started.
    static bool canDraft(const Diagram& page);

    // Writes page as the run would, into draft: true when its files are
    // the page's exactly as the run would write them, provided the run gives
    // the files the page needs the same names (draft.names). False when the
    // draft was spoiled or hit a failure, which the run is to meet and
    // report by writing the page itself.
    bool draft(Diagram& page, SPageDraft& draft);
    // Opens the files of draft below the run's folder, to spare the run that
    // part of handing them over. A file made new here is removed again
    // unless the run writes it.
    void openFilesAhead(SPageDraft& draft);

protected:
    kem::io::IWriteFile* createOutputFile(const kem::core::stringw& relativePath) override;

private:
    // The files the page being drafted opened, in the order it opened them.
    std::vector<std::pair<kem::core::stringw, kem::RefPtr<CMemoryWriteFile>>> Opened;
    // The folders below the run's, kept open for this thread alone.
    std::unique_ptr<kem::platform::OpenFoldersBelow> Folders;
};

#pragma once

#include "model/output/WebSitePublisher.h"

#include <string>
#include <vector>

class Diagram;

// A file of a drafted page: where the run is to write it, and its bytes.
struct SDraftedFile
{
    kem::core::stringw relativePath;
    std::string bytes;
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
    // writers read nothing but their page, the site's tree and the
    // publisher, and change nothing: those may be written on several
    // threads at once. A writer that draws, or gives out names in page
    // order, would have spoiled the draft anyway, but only after it had
    // started.
    static bool canDraft(const Diagram& page);

    // Writes page as the run would, into files: true when they are the
    // page's files exactly as the run would have written them. False when
    // the draft was spoiled or hit a failure, which the run is to meet and
    // report by writing the page itself.
    bool draft(Diagram& page, std::vector<SDraftedFile>& files);

protected:
    kem::io::IWriteFile* createOutputFile(const kem::core::stringw& relativePath) override;

private:
    class CDraftFile;
    // The files the page being drafted opened, in the order it opened them.
    std::vector<std::pair<kem::core::stringw, CDraftFile*>> Opened;
};

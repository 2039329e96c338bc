#pragma once

#include "core/threads/BackgroundFileWriter.h"
#include "model/output/WebSitePublisher.h"

#include <memory>
#include <utility>
#include <vector>

struct SDraftedFileName;
struct SPageDraft;

// One run of the website generator over a whole project: the Preview,
// Publish and Upload commands construct one, set the project's settings and
// call publish. It makes the site's folder tree, lays out and writes every
// plain and responsive page (never page templates or mind maps) and copies
// the files the pages registered; getReport tells what was written, skipped
// and failed, and the log the upload reads holds only files written whole.
// A login page it cannot publish (a page template or a mind map) is refused:
// the report names it, and the protected pages keep their guard.
class WebSitePublishingRun : public WebSitePublisher
{
public:
    using WebSitePublisher::WebSitePublisher;

    // The whole run: folders, a first pass laying out every page, a second
    // refreshing each template once and each page (laid out again when that
    // changed them), then the pages written in order (those of text and
    // pictures drafted on other threads meanwhile: see PageDraftPublisher),
    // then the copies. Answers the full path of the current page's file when
    // it was written whole; empty without a site, a renderer
    // (getGlobalRenderer) or a current page, and when that page is a
    // template, a mind map, or was not written (declined, cancelled,
    // failed).
    kem::core::stringw publish() override;

    // Whether pages may be written on other threads while the run writes
    // others (on unless turned off): the same bytes either way.
    void setPagesDrafted(bool drafted) { PagesDrafted = drafted; }

protected:
    // Pages and their style sheets are made at once and filled on another
    // thread while the next are written.
    kem::io::IWriteFile* createOutputFile(const kem::core::stringw& relativePath) override;
    bool isMadeAhead() const override { return DraftedFileOpened.isNew(); }

private:
    // Waits for the files filled in the background and reports those that
    // did not take all their bytes (taking them out of the log).
    void finishBackgroundWrites();
    // Writes the files of page drafted on another thread, or writes page
    // itself when the names of the files it needs come out otherwise here;
    // answers the full path of the page's file, empty when it was not
    // written.
    kem::core::stringw handOver(Diagram& page, SPageDraft& drafted);
    // The run's answer to the question the draft publisher answered.
    kem::core::stringw askAgain(const SDraftedFileName& name);
    // Whether a picture named has the size it had when it was drafted.
    static bool sameSize(const SDraftedFileName& name);
    // page written by its writer into the files opened for it (null where
    // one could not be opened).
    kem::core::stringw writeAgain(Diagram& page,
                                  std::vector<std::pair<kem::core::stringw, kem::io::IWriteFile*>>& opened);
    // folders lists each folder before the folders inside it.
    void makeFolders(const kem::core::array<WebHierarchicalElement*>& folders);
    // Refreshes the page's generated content and lays it out again when that
    // changed anything or it was not laid out in the first pass.
    void layOut(Diagram& page, kem::render::WebRenderer& renderer, bool notLaidOutYet);

    bool PagesDrafted = true;
    // Only while pages are written.
    std::unique_ptr<kem::io::BackgroundFileWriter> Writer;
    // The drafted file being handed over, as opened ahead (see
    // SDraftedFile::opened).
    kem::platform::ConfinedOutputFile DraftedFileOpened;
};

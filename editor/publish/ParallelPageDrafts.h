#pragma once

#include "core/IReferenceCounted.h"
#include "publish/PageDraftPublisher.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class Diagram;
class WebSitePublisher;

// Drafts the pages of a run that PageDraftPublisher::canDraft allows on
// every core but the run's and its file writer's, a draft publisher each,
// up to a few dozen pages ahead of the run, which takes them in page order;
// a run of a few pages is left to itself.
// The pages must be laid out, and stay unchanged while the drafts are made:
// the run writes the other pages meanwhile, and those it only reads, as the
// drafts do.
class ParallelPageDrafts
{
public:
    // candidates has one flag per page of pages: those the run would write
    // (a page without its login guard is only reported). Without a thread
    // nothing is drafted. Neither run nor the pages are owned; both outlive
    // this.
    ParallelPageDrafts(const WebSitePublisher& run, const std::vector<Diagram*>& pages, std::vector<bool> candidates);
    // Stops the threads; drafts not taken are dropped.
    ~ParallelPageDrafts();
    ParallelPageDrafts(const ParallelPageDrafts&) = delete;
    ParallelPageDrafts& operator=(const ParallelPageDrafts&) = delete;

    // The draft of the page at index, waited for: true with its files and
    // names when it holds the page whole; false for a page that is no
    // candidate, one canDraft refuses, or one the run is to write itself.
    // Indexes are taken in rising order, each once.
    bool take(size_t index, SPageDraft& draft);

    // For tests: whether every draft has its files opened ahead, however far
    // ahead of the run it is, rather than only while the run is behind.
    static void setFilesAlwaysOpenedAhead(bool always);

private:
    struct SDraft
    {
        bool done = false;
        bool whole = false;
        SPageDraft draft;
    };
    // What one thread does until the drafts are made or the run ends.
    void work(PageDraftPublisher& publisher);

    const std::vector<Diagram*>& Pages;
    // The pages the run would write, drafted when canDraft allows.
    std::vector<bool> Candidates;
    std::vector<SDraft> Drafts;
    std::vector<std::thread> Threads;

    std::mutex Lock;
    // The draft the run waits for is done. Only the run waits here, and
    // only that draft wakes it.
    std::condition_variable DraftDone;
    // The run took a draft, which leaves room for one more, or the run
    // ends: one waiting thread is woken for each draft taken, rather than
    // every thread for one of them to find the room.
    std::condition_variable RoomToDraft;
    // The next page a thread may draft, and the first the run has not taken.
    size_t NextToDraft = 0;
    size_t NextToTake = 0;
    // The page whose draft the run waits for, if it waits.
    std::optional<size_t> Awaited;
    bool Stopping = false;
};

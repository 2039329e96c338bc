#include "publish/ParallelPageDrafts.h"

#include "core/platform/kemThreadStart.h"
#include "model/page/Diagram.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <utility>

namespace
{
// Drafts made ahead of the run: enough to keep every thread busy while the
// run writes a page of its own, few enough that a site of large pages is
// not held in memory whole.
constexpr size_t draftsAhead = 64;
// Drafts this far ahead of the run show it is the run that bounds the
// publish: a thread then also opens the files of its draft, the part of
// handing them over that needs no order (making a file new is most of a
// first publish's). Closer, the run waits for the drafts, and that work is
// left to it.
constexpr size_t aheadToOpenFiles = 16;
std::atomic<bool> filesAlwaysOpenedAhead{false};
// Fewer pages are written before the threads that would draft them have
// started.
constexpr size_t fewestPages = 16;
// More threads than this write pages faster than the files are made.
constexpr unsigned maxThreads = 15;
} // namespace

ParallelPageDrafts::ParallelPageDrafts(const WebSitePublisher& run, const std::vector<Diagram*>& pages,
                                       std::vector<bool> candidates)
    : Pages(pages), Candidates(std::move(candidates)), Drafts(pages.size())
{
    Candidates.resize(Pages.size(), false);
    if (std::count(Candidates.begin(), Candidates.end(), true) < static_cast<std::ptrdiff_t>(fewestPages))
        return;
    // The run keeps one core for the pages it writes itself and for
    // handing the drafts over, and the file writer one: a draft made on
    // their cores kept the run from taking the next, and a site of text
    // pages was published again half again as slowly. With two cores or
    // one a thread still drafts, taking turns with them.
    const unsigned cores = kem::platform::usableCores();
    const unsigned count = std::clamp(cores > 2 ? cores - 2 : 1u, 1u, maxThreads);
    // Made here, while the run's indexes are not being used.
    std::vector<kem::RefPtr<PageDraftPublisher>> publishers;
    for (unsigned i = 0; i < count; ++i)
        publishers.push_back(kem::RefPtr<PageDraftPublisher>::adopt(new PageDraftPublisher(run)));
    // A thread started must find its place: one left unjoined would end the
    // program.
    Threads.reserve(publishers.size());
    try
    {
        // Each thread's own, and let go there when it is done: the indexes
        // and names a publisher gathered take a while to free, which the run
        // would otherwise do once every page is handed over.
        for (auto& publisher : publishers)
            Threads.push_back(kem::platform::startThread([this, drafter = std::move(publisher)] { work(*drafter); }));
    }
    catch (const std::system_error&)
    {
        // Fewer threads still draft; with none the run writes every page.
    }
}

ParallelPageDrafts::~ParallelPageDrafts()
{
    {
        const std::lock_guard<std::mutex> locked(Lock);
        Stopping = true;
    }
    RoomToDraft.notify_all();
    for (std::thread& thread : Threads)
        thread.join();
}

void ParallelPageDrafts::setFilesAlwaysOpenedAhead(bool always)
{
    filesAlwaysOpenedAhead = always;
}

bool ParallelPageDrafts::take(size_t index, SPageDraft& draft)
{
    draft = {};
    std::unique_lock<std::mutex> locked(Lock);
    bool whole = false;
    if (index < Drafts.size() && Candidates[index] && !Threads.empty())
    {
        // A thread has it, or is a few pages from it: a page left to the run
        // instead would be written at the pace of one thread.
        Awaited = index;
        DraftDone.wait(locked, [&] { return Drafts[index].done; });
        Awaited.reset();
        whole = Drafts[index].whole;
        draft = std::move(Drafts[index].draft);
        Drafts[index].draft = {};
    }
    const size_t roomMade = index + 1 > NextToTake ? index + 1 - NextToTake : 0;
    NextToTake += roomMade;
    locked.unlock();
    if (roomMade == 1)
        RoomToDraft.notify_one();
    else if (roomMade > 1)
        RoomToDraft.notify_all();
    return whole;
}

void ParallelPageDrafts::work(PageDraftPublisher& publisher)
{
    SPageDraft draft;
    std::unique_lock<std::mutex> locked(Lock);
    for (;;)
    {
        // The next page to draft, within reach of the run.
        RoomToDraft.wait(locked,
                         [&]
                         {
                             while (NextToDraft < Drafts.size() && !Candidates[NextToDraft])
                                 ++NextToDraft;
                             return Stopping || NextToDraft >= Drafts.size() || NextToDraft < NextToTake + draftsAhead;
                         });
        if (Stopping || NextToDraft >= Drafts.size())
            return;
        const size_t index = NextToDraft++;
        const bool runIsBehind = filesAlwaysOpenedAhead || index >= NextToTake + aheadToOpenFiles;
        locked.unlock();
        // Asked here rather than by the run: a look at every element of
        // every page would otherwise keep the run from its own work.
        bool whole = false;
        try
        {
            whole = PageDraftPublisher::canDraft(*Pages[index]) && publisher.draft(*Pages[index], draft);
            if (whole && runIsBehind)
                publisher.openFilesAhead(draft);
        }
        catch (const std::exception&)
        {
            // Out of memory, say: the run writes the page itself and meets
            // the failure where it can report it.
            draft = {};
        }
        locked.lock();
        Drafts[index].whole = whole;
        Drafts[index].draft = std::move(draft);
        draft = {};
        Drafts[index].done = true;
        if (Awaited == index)
            DraftDone.notify_one();
    }
}

#include "render/wx/platform/BackgroundTextShaper.h"

#include "core/platform/kemThreadStart.h"

#include <algorithm>
#include <cstring>

namespace kem::render
{
namespace
{
// Texts queued and not yet taken; beyond this they are all forgotten.
constexpr size_t MaxJobs = 4096;
// Texts queued before the threads are handed them.
constexpr size_t AnnouncedTogether = 64;
// More threads than this gain nothing for a caller laying out one page at a
// time.
constexpr unsigned MaxThreads = 7;
} // namespace

bool BackgroundTextShaper::SSameUnits::operator()(std::u16string_view a, std::u16string_view b) const
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

BackgroundTextShaper::SJob::~SJob()
{
    if (glyphs)
        pango_glyph_string_free(glyphs);
}

BackgroundTextShaper::~BackgroundTextShaper()
{
    forgetAll();
    {
        const std::lock_guard<std::mutex> locked(Lock);
        Stopping = true;
    }
    Waiting.notify_all();
    for (std::thread& thread : Threads)
        thread.join();
}

bool BackgroundTextShaper::startThreads()
{
    if (ThreadsStarted)
        return !Threads.empty();
    ThreadsStarted = true;
    // One core stays with the caller, who lays out while the others shape;
    // with one core a thread still shapes, taking turns with the caller.
    const unsigned count = std::clamp(kem::platform::usableCores() - 1, 1u, MaxThreads);
    try
    {
        for (unsigned i = 0; i < count; ++i)
            Threads.push_back(kem::platform::startThread([this] { work(); }));
    }
    catch (const std::system_error&)
    {
        // Fewer threads than asked for still shape; none leaves the caller
        // shaping everything itself.
    }
    return !Threads.empty();
}

bool BackgroundTextShaper::queue(const PangoAnalysis& analysis, std::u16string_view units, std::string& utf8,
                        PangoShapeFlags flags, std::span<const std::pair<int, int>> boxes)
{
    // Texts told and never measured (their layout was kept after all) would
    // fill the table for good.
    if (Jobs.size() >= MaxJobs)
        forgetAll();
    if (!startThreads())
        return false;
    if (Free.empty())
    {
        Made.push_back(std::make_unique<SJob>());
        Free.push_back(Made.back().get());
    }
    SJob* job = Free.back();
    job->units.assign(units);
    if (job->entry.empty())
    {
        if (!Jobs.try_emplace(job->units, job).second)
            return false;
    }
    else
    {
        job->entry.key() = job->units;
        job->entry.mapped() = job;
        auto inserted = Jobs.insert(std::move(job->entry));
        if (!inserted.inserted)
        {
            job->entry = std::move(inserted.node);
            return false;
        }
    }
    Free.pop_back();
    job->analysis = &analysis;
    job->flags = flags;
    job->boxes = boxes;
    job->utf8.swap(utf8);
    job->announced = false;
    job->state.store(EState::Queued, std::memory_order_relaxed);
    Unannounced.push_back(job);
    if (Unannounced.size() >= AnnouncedTogether)
        announce();
    return true;
}

void BackgroundTextShaper::announce()
{
    // The threads are handed texts in batches: each time costs the caller a
    // lock and, when a thread sleeps, waking it (a system call and a switch
    // or two); the woken thread wakes the next itself.
    if (Unannounced.empty())
        return;
    bool sleeping = false;
    {
        const std::lock_guard<std::mutex> locked(Lock);
        for (SJob* job : Unannounced)
        {
            job->announced = true;
            Queue.push_back(job);
        }
        sleeping = Sleeping > 0;
    }
    Unannounced.clear();
    if (sleeping)
        Waiting.notify_one();
}

bool BackgroundTextShaper::claim(SJob& job)
{
    if (!job.announced)
    {
        // Not handed out yet: no thread can know it.
        Unannounced.erase(std::find(Unannounced.begin(), Unannounced.end(), &job));
        job.state.store(EState::Claimed, std::memory_order_relaxed);
        return true;
    }
    // The threads start jobs under the lock, so a job still queued there is
    // one no thread holds.
    const std::lock_guard<std::mutex> locked(Lock);
    if (job.state.load(std::memory_order_relaxed) != EState::Queued)
        return false;
    job.state.store(EState::Claimed, std::memory_order_relaxed);
    Queue.erase(std::find(Queue.begin(), Queue.end(), &job));
    return true;
}

void BackgroundTextShaper::recycle(SJob* job)
{
    Free.push_back(job);
}

bool BackgroundTextShaper::take(const PangoAnalysis& analysis, std::u16string_view units, PangoShapeFlags flags,
                       std::string& utf8, PangoGlyphString*& glyphs, SShapedRunSums& sums)
{
    if (Jobs.empty())
        return false;
    const auto found = Jobs.find(units);
    if (found == Jobs.end())
        return false;
    SJob* job = found->second;
    // Told in another font or way: left for its own measuring.
    if (job->analysis != &analysis || job->flags != flags)
        return false;
    job->entry = Jobs.extract(found);
    const EState state = job->state.load(std::memory_order_acquire);
    // Not started: the caller shapes it at once, which is sooner.
    if (state == EState::Queued && claim(*job))
    {
        recycle(job);
        return false;
    }
    waitUntilShaped(*job, state);
    utf8.swap(job->utf8);
    std::swap(glyphs, job->glyphs);
    std::swap(sums, job->sums);
    ++TakenCount;
    recycle(job);
    return true;
}

void BackgroundTextShaper::waitUntilShaped(SJob& job, EState state)
{
    for (; state != EState::Done; state = job.state.load(std::memory_order_acquire))
        job.state.wait(state, std::memory_order_acquire);
}

void BackgroundTextShaper::finishQueued()
{
    announce();
    for (auto& [text, job] : Jobs)
        waitUntilShaped(*job, job->state.load(std::memory_order_acquire));
}

void BackgroundTextShaper::forgetAll()
{
    Unannounced.clear();
    if (Jobs.empty())
        return;
    {
        // No thread starts another job from now on.
        const std::lock_guard<std::mutex> locked(Lock);
        for (SJob* job : Queue)
            job->state.store(EState::Claimed, std::memory_order_relaxed);
        Queue.clear();
    }
    for (auto& [text, job] : Jobs)
    {
        const EState state = job->state.load(std::memory_order_acquire);
        if (state != EState::Claimed && state != EState::Queued)
            waitUntilShaped(*job, state);
        recycle(job);
    }
    Jobs.clear();
}

void BackgroundTextShaper::work()
{
    std::unique_lock<std::mutex> locked(Lock);
    for (;;)
    {
        ++Sleeping;
        Waiting.wait(locked, [this] { return Stopping || !Queue.empty(); });
        --Sleeping;
        while (!Stopping && !Queue.empty())
        {
            SJob* job = Queue.front();
            Queue.pop_front();
            job->state.store(EState::Running, std::memory_order_relaxed);
            if (!Queue.empty() && Sleeping > 0)
                Waiting.notify_one();
            locked.unlock();
            shape(*job);
            locked.lock();
        }
        if (Stopping)
            return;
    }
}

void BackgroundTextShaper::shape(SJob& job)
{
    if (!job.glyphs)
        job.glyphs = pango_glyph_string_new();
    const int length = static_cast<int>(job.utf8.size());
    pango_shape_with_flags(job.utf8.data(), length, job.utf8.data(), length, job.analysis, job.glyphs, job.flags);
    SShapedRunSums& sums = job.sums;
    sums.extents.clear();
    sums.total = 0;
    sums.top = 0;
    sums.bottom = 0;
    addClusterExtents(*job.glyphs, sums.total, sums.extents);
    sums.boxesKnown = addKnownGlyphBoxes(*job.glyphs, job.boxes, sums.top, sums.bottom);
    job.state.store(EState::Done, std::memory_order_release);
    job.state.notify_all();
}
} // namespace kem::render

#include "render/wx/platform/AheadShaper.h"

#include <algorithm>

namespace kem::render
{
namespace
{
// Texts queued and not yet taken; beyond this the caller shapes them itself.
constexpr size_t MaxJobs = 4096;
// Texts queued before the threads are told, unless the caller asks for one
// of them earlier.
constexpr unsigned AnnouncedTogether = 64;
// More threads than this gain nothing for a caller laying out one page at a
// time.
constexpr unsigned MaxThreads = 7;
} // namespace

AheadShaper::SJob::~SJob()
{
    if (glyphs)
        pango_glyph_string_free(glyphs);
}

AheadShaper::~AheadShaper()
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

bool AheadShaper::startThreads()
{
    if (ThreadsStarted)
        return !Threads.empty();
    ThreadsStarted = true;
    // One core stays with the caller, who lays out while the others shape.
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned count = std::min(cores > 1 ? cores - 1 : 0u, MaxThreads);
    try
    {
        for (unsigned i = 0; i < count; ++i)
            Threads.emplace_back([this] { work(); });
    }
    catch (const std::system_error&)
    {
        // Fewer threads than asked for still shape; none leaves the caller
        // shaping everything itself.
    }
    return !Threads.empty();
}

bool AheadShaper::queue(const PangoAnalysis& analysis, const std::string& utf8, PangoShapeFlags flags)
{
    if (Jobs.size() >= MaxJobs || Jobs.contains(utf8) || !startThreads())
        return false;
    auto job = std::make_shared<SJob>();
    job->analysis = &analysis;
    job->flags = flags;
    job->utf8 = utf8;
    Jobs.emplace(job->utf8, job);
    Unannounced.push_back(std::move(job));
    if (Unannounced.size() >= AnnouncedTogether)
        announce();
    return true;
}

void AheadShaper::announce()
{
    // The threads learn of texts in batches: each time costs the caller a
    // lock and, when a thread sleeps, waking it (a system call and a switch
    // or two); the woken thread wakes the next itself.
    if (Unannounced.empty())
        return;
    bool sleeping = false;
    {
        const std::lock_guard<std::mutex> locked(Lock);
        for (std::shared_ptr<SJob>& job : Unannounced)
            Queue.push_back(std::move(job));
        sleeping = Sleeping > 0;
    }
    Unannounced.clear();
    if (sleeping)
        Waiting.notify_one();
}

bool AheadShaper::take(const PangoAnalysis& analysis, const std::string& utf8, PangoShapeFlags flags,
                       PangoGlyphString*& glyphs)
{
    if (Jobs.empty())
        return false;
    // The texts after this one get shaped while it is measured.
    announce();
    const auto found = Jobs.find(std::string_view(utf8));
    if (found == Jobs.end())
        return false;
    const std::shared_ptr<SJob> job = std::move(found->second);
    Jobs.erase(found);
    // Not started: the caller shapes it at once, which is sooner; the thread
    // that finds it in the queue leaves it.
    EState state = EState::Queued;
    if (job->state.compare_exchange_strong(state, EState::Taken))
        return false;
    waitUntilShaped(*job, state);
    if (job->analysis != &analysis || job->flags != flags)
        return false;
    std::swap(glyphs, job->glyphs);
    ++TakenCount;
    return true;
}

void AheadShaper::waitUntilShaped(SJob& job, EState state)
{
    for (; state != EState::Done; state = job.state.load(std::memory_order_acquire))
        job.state.wait(state, std::memory_order_acquire);
}

void AheadShaper::finishQueued()
{
    announce();
    for (auto& [text, job] : Jobs)
        waitUntilShaped(*job, job->state.load(std::memory_order_acquire));
}

void AheadShaper::forgetAll()
{
    Unannounced.clear();
    if (Jobs.empty())
        return;
    {
        const std::lock_guard<std::mutex> locked(Lock);
        Queue.clear();
    }
    for (auto& [text, job] : Jobs)
    {
        EState state = EState::Queued;
        if (!job->state.compare_exchange_strong(state, EState::Taken))
            waitUntilShaped(*job, state);
    }
    Jobs.clear();
}

void AheadShaper::work()
{
    std::unique_lock<std::mutex> locked(Lock);
    for (;;)
    {
        ++Sleeping;
        Waiting.wait(locked, [this] { return Stopping || !Queue.empty(); });
        --Sleeping;
        while (!Stopping && !Queue.empty())
        {
            const std::shared_ptr<SJob> job = std::move(Queue.front());
            Queue.pop_front();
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

void AheadShaper::shape(SJob& job)
{
    EState state = EState::Queued;
    if (!job.state.compare_exchange_strong(state, EState::Running))
        return;
    job.glyphs = pango_glyph_string_new();
    const int length = static_cast<int>(job.utf8.size());
    pango_shape_with_flags(job.utf8.data(), length, job.utf8.data(), length, job.analysis, job.glyphs, job.flags);
    job.state.store(EState::Done, std::memory_order_release);
    job.state.notify_all();
}
} // namespace kem::render

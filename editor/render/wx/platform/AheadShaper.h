#pragma once

#include <pango/pango.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace kem::render
{
// Shapes texts on other threads before they are measured, so that a caller
// who knows which texts come next (a site's pages laid out one after the
// other) gets their glyphs ready. The threads only shape: Pango's shaping
// runs on HarfBuzz, which shapes in one font on several threads at once,
// whereas glyph extents go through Cairo and stay with the caller's thread.
// Glyphs are the ones the caller's own pango_shape_with_flags would give:
// the same call with the same text, analysis and flags.
class AheadShaper
{
public:
    AheadShaper() = default;
    ~AheadShaper();
    AheadShaper(const AheadShaper&) = delete;
    AheadShaper& operator=(const AheadShaper&) = delete;

    // Queues utf8 to be shaped as one run of analysis (which must stay valid
    // until forgetAll). False when it is not queued: no other thread to shape
    // on, the text already queued, or too many waiting to be taken.
    bool queue(const PangoAnalysis& analysis, const std::string& utf8, PangoShapeFlags flags);
    // When utf8 was queued for that analysis and flags, swaps its glyphs into
    // glyphs (waiting until they are shaped) and answers true; false when it
    // was not queued, or not yet started (then the caller shapes it at once,
    // which is sooner).
    bool take(const PangoAnalysis& analysis, const std::string& utf8, PangoShapeFlags flags, PangoGlyphString*& glyphs);
    // Waits for every text being shaped and forgets every queued one.
    void forgetAll();
    // Waits until every queued text is shaped.
    void finishQueued();
    // How many texts take gave so far.
    unsigned getTakenCount() const { return TakenCount; }

private:
    enum class EState
    {
        Queued,
        Running,
        Done,
        Taken
    };
    struct SJob
    {
        ~SJob();
        const PangoAnalysis* analysis = nullptr;
        PangoShapeFlags flags = PANGO_SHAPE_NONE;
        std::string utf8;
        PangoGlyphString* glyphs = nullptr;
        std::atomic<EState> state{EState::Queued};
    };

    bool startThreads();
    // Hands the threads the texts queued since the last time.
    void announce();
    // What each thread does until the shaper goes.
    void work();
    void shape(SJob& job);
    // From state, which the job had when the caller looked.
    static void waitUntilShaped(SJob& job, EState state);

    std::vector<std::thread> Threads;
    bool ThreadsStarted = false;
    std::mutex Lock;
    std::condition_variable Waiting;
    std::deque<std::shared_ptr<SJob>> Queue;
    // Under Lock, like Queue.
    bool Stopping = false;
    unsigned Sleeping = 0;
    // Only the caller's thread looks at these. A job's key is its text.
    std::vector<std::shared_ptr<SJob>> Unannounced;
    std::unordered_map<std::string_view, std::shared_ptr<SJob>> Jobs;
    unsigned TakenCount = 0;
};
} // namespace kem::render

#pragma once

#include "render/wx/platform/ShapedRunSums.h"

#include <pango/pango.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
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
// the same call with the same text, analysis and flags. Everything but the
// threads' own work is called from one thread, the caller's.
//
// Pango promises thread safety only for a font map per thread; sharing the
// caller's fonts rests on how Pango 1.50 shapes: through HarfBuzz, whose
// fonts shape on many threads at once, reading the font's pattern and
// matrix, as long as the font has a glyph for every character (the caller
// makes sure) and its HarfBuzz font was made before.
class BackgroundTextShaper
{
public:
    BackgroundTextShaper() = default;
    ~BackgroundTextShaper();
    BackgroundTextShaper(const BackgroundTextShaper&) = delete;
    BackgroundTextShaper& operator=(const BackgroundTextShaper&) = delete;

    // Queues utf8, the text of units converted, to be shaped as one run of
    // analysis (which, like boxes, must stay valid until forgetAll), then
    // summed with the glyph boxes known (see addKnownGlyphBoxes). The text is
    // known by its units from then on: the caller measuring it finds it
    // without converting again. A text queued takes utf8's bytes, leaving
    // utf8 with the room of an earlier one. False when it is not queued: no
    // other thread to shape on, or the units already queued. Past a few
    // thousand texts not taken, those are forgotten first.
    bool queue(const PangoAnalysis& analysis, std::u16string_view units, std::string& utf8, PangoShapeFlags flags,
               std::span<const std::pair<int, int>> boxes);
    // When units were queued for that analysis and flags, swaps their UTF-8
    // into utf8, their glyphs into glyphs and their sums into sums (waiting
    // until they are made) and answers true; false when they were not queued
    // so, or not yet started (then the caller shapes them at once, which is
    // sooner), leaving utf8, glyphs and sums as they were.
    bool take(const PangoAnalysis& analysis, std::u16string_view units, PangoShapeFlags flags, std::string& utf8,
              PangoGlyphString*& glyphs, SShapedRunSums& sums);
    // Whether any text is queued and not taken.
    bool hasQueued() const { return !Jobs.empty(); }
    // Waits until every queued text is shaped.
    void finishQueued();
    // Waits for every text being shaped and forgets every queued one.
    void forgetAll();
    // How many texts take gave so far.
    unsigned getTakenCount() const { return TakenCount; }

private:
    enum class EState
    {
        // Made or reused by the caller, possibly handed to the threads.
        Queued,
        Running,
        Done,
        // Taken back by the caller before a thread started it.
        Claimed
    };
    struct SJob;
    struct SSameUnits
    {
        // As bytes: the standard comparison goes unit by unit.
        bool operator()(std::u16string_view a, std::u16string_view b) const;
    };
    // A job's key is its units.
    using JobTable = std::unordered_map<std::u16string_view, SJob*, std::hash<std::u16string_view>, SSameUnits>;
    struct SJob
    {
        ~SJob();
        const PangoAnalysis* analysis = nullptr;
        PangoShapeFlags flags = PANGO_SHAPE_NONE;
        // The key. Its room, like the glyphs', is kept from use to use; the
        // UTF-8 goes back and forth with the caller's.
        std::u16string units;
        std::string utf8;
        std::span<const std::pair<int, int>> boxes;
        PangoGlyphString* glyphs = nullptr;
        // Its entry in the table while it is not there: kept for the next
        // use, so that queueing a text allocates nothing.
        JobTable::node_type entry;
        SShapedRunSums sums;
        std::atomic<EState> state{EState::Queued};
        // Whether the threads were handed it (the caller's only).
        bool announced = false;
    };

    bool startThreads();
    // Hands the threads the texts queued since the last time.
    void announce();
    // Takes a queued job back from the threads; false when one started it.
    bool claim(SJob& job);
    // Lets a job that is done or claimed be used again.
    void recycle(SJob* job);
    // What each thread does until the shaper goes.
    void work();
    static void shape(SJob& job);
    // From state, which the job had when the caller looked.
    static void waitUntilShaped(SJob& job, EState state);

    std::vector<std::thread> Threads;
    bool ThreadsStarted = false;
    std::mutex Lock;
    std::condition_variable Waiting;
    std::deque<SJob*> Queue;
    // Under Lock, like Queue.
    bool Stopping = false;
    unsigned Sleeping = 0;
    // Only the caller's thread looks at these.
    std::vector<std::unique_ptr<SJob>> Made;
    std::vector<SJob*> Free;
    std::vector<SJob*> Unannounced;
    JobTable Jobs;
    unsigned TakenCount = 0;
};
} // namespace kem::render

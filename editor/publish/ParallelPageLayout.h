#pragma once

#include <cstddef>
#include <vector>

class Diagram;

namespace kem::render
{
class WebRenderer;
} // namespace kem::render

// Lays out the pages of a run on every core: those whose layout reads and
// writes nothing but the page itself and what the renderer measures. The
// renderer measures on each thread as it would on one
// (WebRenderer::shareMeasuring). The run lays out the other pages itself,
// in order, where the renderer measures the texts of the next ones on other
// threads meanwhile.
class ParallelPageLayout
{
public:
    // Neither the renderer nor the pages are owned; both outlive this.
    ParallelPageLayout(kem::render::WebRenderer& renderer, const std::vector<Diagram*>& pages);

    // Whether page holds only elements whose layout is its own business
    // (texts alone, nothing generated) and lies in no other page.
    static bool canLayOutAside(const Diagram& page);

    // Lays out, as the run would (Diagram::relayout for publishing), the
    // pages canLayOutAside allows, and answers one flag per page: set for
    // those laid out. Nothing is laid out (every flag clear) on one core,
    // when the renderer cannot measure for several threads, or when there
    // are too few pages to be worth the threads. A page whose layout failed
    // is left to the run, which meets the failure where it can report it.
    std::vector<bool> layOut();

private:
    kem::render::WebRenderer& Renderer;
    const std::vector<Diagram*>& Pages;
};

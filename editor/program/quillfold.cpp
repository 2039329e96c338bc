#include "app/KemEditApp.h"
#include "core/kemHeapPages.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    // Before the toolkit starts: its start is most of the heap a fresh
    // program touches.
    kem::core::useHugePagesForHeap();
    // Everything here is drawn with Cairo; nothing uses OpenGL. GTK would
    // still load the GL driver at start (with Mesa, LLVM as well) only to
    // choose its visuals, which costs about half the start's page faults
    // and processor time. A GDK_GL the user set stands.
    ::setenv("GDK_GL", "disable", 0);
    return runKemEditApp(argc, argv);
}

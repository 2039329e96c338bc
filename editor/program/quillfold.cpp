#include "app/mainwindow/KemEditApp.h"
#include "core/kemHeapPages.h"

int main(int argc, char** argv)
{
    // Before the toolkit starts: its start is most of the heap a fresh
    // program touches.
    kem::core::useHugePagesForHeap();
    return runKemEditApp(argc, argv);
}

#pragma once

#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <glib-object.h>

#include <functional>

namespace kem::app
{
// A call that waits for a GTK signal of a window: made with new, handed to
// g_signal_connect_data as its data with deletePendingWindowCall as its
// destroy notification, so it goes when its handler is disconnected or the
// window destroyed.
struct SPendingWindowCall
{
    wxWeakRef<wxTopLevelWindow> window;
    std::function<void()> then;
    gulong handler = 0;
};

void deletePendingWindowCall(gpointer data, GClosure*);

// Runs then from the toolkit's event loop, not inside the GTK signal (then
// may run a dialog's own event loop); not when window is gone by then.
void runFromEventLoop(wxWeakRef<wxTopLevelWindow> window, std::function<void()> then);
} // namespace kem::app

#pragma once

#include <cstddef>
#include <system_error>
#include <thread>
#include <utility>

// Every thread the program starts goes through startThread: a crash handler
// runs on the alternate signal stack of the thread that crashed, and a
// thread without one ends silently when its own stack runs out.
namespace kem::platform
{
// The size of each thread's alternate signal stack: room for the crash
// handler, the backtrace's unwinder and the sanitizers' larger frames.
inline constexpr std::size_t signalStackSize = 256 * 1024;

// An alternate signal stack for the calling thread while the object lives;
// the thread's earlier one (the sanitizer's, or none) is back afterwards.
// Without memory for it the thread runs without one.
class ThreadSignalStack
{
public:
    ThreadSignalStack();
    ~ThreadSignalStack();
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

private:
    void* Stack = nullptr;
    void* EarlierStack = nullptr;
    std::size_t EarlierSize = 0;
    int EarlierFlags = 0;
};

// The cores this process may run on (fewer than the machine has when it is
// pinned to some); at least 1.
unsigned usableCores();

// A thread (std::thread or std::jthread) that runs body with a signal stack
// of its own. Throws std::system_error as the thread's constructor does.
template <class ThreadType = std::thread, class Body> ThreadType startThread(Body&& body)
{
    return ThreadType(
        [body = std::forward<Body>(body)]() mutable
        {
            const ThreadSignalStack signalStack;
            body();
        });
}

// startThread for work that only gets ahead of its first use: an empty
// thread where none can be started, the work then done when first needed.
template <class ThreadType = std::thread, class Body> ThreadType startThreadIfPossible(Body&& body)
{
    try
    {
        return startThread<ThreadType>(std::forward<Body>(body));
    }
    catch (const std::system_error&)
    {
        return {};
    }
}
} // namespace kem::platform

#include "core/threads/BackgroundWindowCopier.h"

#include "core/files/CPositionalReadFile.h"
#include "core/files/FileHelpers.h"
#include "core/files/IReadFile.h"
#include "core/IReferenceCounted.h"
#include "core/platform/kemThreadStart.h"

#include <algorithm>
#include <system_error>

namespace kem::io
{
namespace
{
// Copying files into the page cache is bound by one core's speed: two
// threads take half the time where the caller has a core to spare beside
// them, a third gains little.
constexpr unsigned mostThreads = 2;
} // namespace

BackgroundWindowCopier::~BackgroundWindowCopier()
{
    finish();
}

bool BackgroundWindowCopier::canCopyFrom(const IReadFile& source)
{
    char probe = 0;
    return source.readAt(0, &probe, 0) >= 0;
}

void BackgroundWindowCopier::add(s32 position, s32 size, const core::stringw& path)
{
    Copies.push_back(SCopy{position, size, path});
}

void BackgroundWindowCopier::start(const IReadFile& source)
{
    if (Copies.empty() || !Threads.empty())
        return;
    Copied = std::make_unique<bool[]>(Copies.size());
    Next = 0;
    // The caller's own thread keeps a core.
    const unsigned cores = std::thread::hardware_concurrency();
    const std::size_t threads = std::min<std::size_t>({Copies.size(), mostThreads, cores > 2 ? cores - 1 : 1});
    try
    {
        for (std::size_t i = 0; i < threads; ++i)
            Threads.push_back(platform::startThread([this, &source] { copyNext(source); }));
    }
    catch (const std::system_error&)
    {
        // The threads started take what they can; the rest is copied here.
        copyNext(source);
    }
}

std::vector<bool> BackgroundWindowCopier::finish()
{
    for (std::thread& thread : Threads)
        thread.join();
    Threads.clear();
    std::vector<bool> copied(Copies.size(), false);
    for (std::size_t i = 0; Copied && i < Copies.size(); ++i)
        copied[i] = Copied[i];
    Copies.clear();
    Copied.reset();
    return copied;
}

void BackgroundWindowCopier::copyNext(const IReadFile& source)
{
    for (std::size_t i = Next++; i < Copies.size(); i = Next++)
    {
        const SCopy& copy = Copies[i];
        // Made and dropped on this thread, as the source's count is not.
        auto window = RefPtr<IReadFile>::adopt(new CPositionalReadFile(source, copy.position, copy.size));
        Copied[i] = core::copyReadFileToPath(window.get(), copy.path);
    }
}
} // namespace kem::io

/*
 * Copies listed ranges of one source file into files of their own, on a second thread. The order
 * is add for each range, start once, then finish, which waits and returns one result per range in
 * the order added. The lists have no lock, so they must be left alone between start and finish.
 */
#include "core/BackgroundWindowCopier.h"

#include "core/CPositionalReadFile.h"
#include "core/FileHelpers.h"
#include "core/IReadFile.h"
#include "core/IReferenceCounted.h"
#include "core/platform/kemThreadStart.h"

#include <system_error>

namespace kem::io
{
// Destroying a std::thread that is still joinable would end the program.
BackgroundWindowCopier::~BackgroundWindowCopier()
{
    if (Thread.joinable())
        Thread.join();
}

bool BackgroundWindowCopier::canCopyFrom(const IReadFile& source)
{
    // Reads zero bytes, so only the sign of the answer matters: negative means the source cannot
    // be read by position.
    char probe = 0;
    return source.readAt(0, &probe, 0) >= 0;
}

void BackgroundWindowCopier::add(s32 position, s32 size, const core::stringw& path)
{
    Copies.push_back(SCopy{position, size, path});
}

void BackgroundWindowCopier::start(const IReadFile& source)
{
    if (Copies.empty() || Thread.joinable())
        return;
    // Sized before the thread starts, since the thread only assigns to existing places.
    Copied.assign(Copies.size(), false);
    try
    {
        // The source is held by reference and must live until finish or the destructor has joined.
        Thread = platform::startThread([this, &source] { copyAll(source); });
    }
    catch (const std::system_error&)
    {
        // No thread could be started: the copies are made here, and start returns only when they
        // are done.
        copyAll(source);
    }
}

std::vector<bool> BackgroundWindowCopier::finish()
{
    if (Thread.joinable())
        Thread.join();
    std::vector<bool> copied = std::move(Copied);
    // Without a start the list is empty; this gives each added range a false.
    copied.resize(Copies.size(), false);
    Copies.clear();
    Copied.clear();
    return copied;
}

void BackgroundWindowCopier::copyAll(const IReadFile& source)
{
    for (std::size_t i = 0; i < Copies.size(); ++i)
    {
        const SCopy& copy = Copies[i];
        // Made and dropped on this thread, as the source's count is not.
        auto window = RefPtr<IReadFile>::adopt(new CPositionalReadFile(source, copy.position, copy.size));
        Copied[i] = core::copyReadFileToPath(window.get(), copy.path);
    }
}
} // namespace kem::io

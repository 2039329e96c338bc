#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

namespace kem::core
{
// Incremental MD5 (RFC 1321). The uploader compares these digests to tell
// changed files from unchanged ones; it is not meant for anything security
// related. One object per message: update any number of times, finalize once,
// then read the digest.
class MD5
{
public:
    MD5();

    // Adds `length` bytes at `data` to the message; `data` may be null only
    // when `length` is 0. Ignored once the digest is finalized.
    void update(const void* data, u32 length);

    // Pads the message and completes the digest; a second call does nothing.
    void finalize();

    // 32 lower-case hexadecimal digits, or the empty text before finalize.
    stringc hexDigest() const;

private:
    void addBlocks(const u8* blocks, u32 blockCount);

    bool finalized = false;
    u8 buffer[64] = {};
    // Number of message bits so far, low word first.
    u32 bitCount[2] = {};
    u32 state[4];
    u8 digest[16] = {};
};
} // namespace kem::core

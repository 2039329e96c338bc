/*
 * Compares MD5 digests with the published test suite, with fixed digests at padding boundaries and
 * with each other. An MD5 object takes any number of update() calls, then finalize(), then
 * hexDigest(); the helpers wrap that order for one call or for equal pieces. The later tests step
 * outside that order and pin what happens then.
 */
#include "core/files/MD5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace md5test
{
using kem::u32;
using kem::u8;
using kem::core::MD5;
using kem::core::stringc;

namespace
{
stringc digestOf(const void* data, u32 length)
{
    MD5 md5;
    md5.update(data, length);
    md5.finalize();
    return md5.hexDigest();
}

// The last piece is cut to what remains: 250001 bytes in pieces of 102400 gives 102400, 102400 and
// 45201. An empty message makes no update() call at all. pieceSize must not be 0, or the loop over
// a non-empty message would never end.
stringc digestInPieces(const std::vector<u8>& message, u32 pieceSize)
{
    MD5 md5;
    for (size_t done = 0; done < message.size(); done += pieceSize)
    {
        const size_t length = std::min<size_t>(pieceSize, message.size() - done);
        md5.update(message.data() + done, static_cast<u32>(length));
    }
    md5.finalize();
    return md5.hexDigest();
}

// Bytes that do not repeat with the block size, so a misplaced block shows.
std::vector<u8> patternedMessage(size_t size)
{
    std::vector<u8> message(size);
    u32 x = 12345;
    for (auto& byte : message)
    {
        // Unsigned arithmetic wraps at 32 bits. The byte comes from bits 16 to 23, as the lowest 8
        // bits would repeat every 256 steps, that is every 4 blocks.
        x = x * 1103515245u + 12345u;
        byte = static_cast<u8>(x >> 16);
    }
    return message;
}

struct Rfc1321Case
{
    const char* message;
    const char* digest;
};

const Rfc1321Case Rfc1321Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};
} // namespace

TEST(MD5, DigestsOfTheRfc1321TestSuite)
{
    for (const Rfc1321Case& c : Rfc1321Suite)
        EXPECT_EQ(digestOf(c.message, static_cast<u32>(std::strlen(c.message))), c.digest) << '"' << c.message << '"';
}

TEST(MD5, Rfc1321TestSuiteFedInPieces)
{
    for (const Rfc1321Case& c : Rfc1321Suite)
    {
        const std::vector<u8> message(c.message, c.message + std::strlen(c.message));
        for (u32 pieceSize : {1u, 3u, 63u, 64u, 65u})
            EXPECT_EQ(digestInPieces(message, pieceSize), c.digest)
                << '"' << c.message << "\" in pieces of " << pieceSize;
    }
}

TEST(MD5, EmptyInputWithNullPointerHasTheEmptyMessageDigest)
{
    EXPECT_EQ(digestOf(nullptr, 0), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, PaddingAroundTheLengthFieldBoundary)
{
    // 55 bytes still fit the length in the last block, 56 and 63 need one more.
    struct Case
    {
        size_t length;
        const char* digest;
    };
    // The last block must hold a 0x80 byte and an 8-byte length: 55 + 1 + 8 = 64 just fits, while
    // 56 + 1 + 8 = 65 spills over. At 64 the data fills a block and the padding gets its own.
    const Case cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},
    };
    for (const Case& c : cases)
    {
        const std::string message(c.length, 'a');
        EXPECT_EQ(digestOf(message.data(), static_cast<u32>(message.size())), c.digest) << c.length;
    }
}

TEST(MD5, FeedingInPiecesGivesTheOneShotDigest)
{
    // Longer than one 102400-byte piece and not a multiple of any piece size.
    const std::vector<u8> message = patternedMessage(250001);
    const stringc oneShot = digestOf(message.data(), static_cast<u32>(message.size()));
    for (u32 pieceSize : {1u, 63u, 64u, 65u, 102400u})
        EXPECT_EQ(digestInPieces(message, pieceSize), oneShot) << pieceSize;
}

TEST(MD5, FeedingInMixedPiecesGivesTheOneShotDigest)
{
    // Pieces that leave the buffer partly filled before a run of whole blocks.
    const std::vector<u8> message = patternedMessage(1000);
    MD5 md5;
    size_t done = 0;
    // The 64-byte buffer holds 3, 11, 8, 8, 9 and then 40 bytes after these pieces, which add up
    // to 1000.
    for (u32 length : {3u, 200u, 61u, 128u, 1u, 607u})
    {
        md5.update(message.data() + done, length);
        done += length;
    }
    ASSERT_EQ(done, message.size());
    md5.finalize();
    EXPECT_EQ(md5.hexDigest(), digestOf(message.data(), static_cast<u32>(message.size())));
}

TEST(MD5, HexDigestIsEmptyBeforeFinalize)
{
    MD5 md5;
    // An empty string marks an unfinished digest, which differs from the digest of an empty
    // message.
    EXPECT_TRUE(md5.hexDigest().empty());
    md5.update("abc", 3);
    EXPECT_TRUE(md5.hexDigest().empty());
}

TEST(MD5, FinalizeTwiceChangesNothing)
{
    MD5 md5;
    md5.update("abc", 3);
    md5.finalize();
    // Padding a second time would change the state and so the digest.
    md5.finalize();
    EXPECT_EQ(md5.hexDigest(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5, UpdateAfterFinalizeIsIgnored)
{
    MD5 md5;
    md5.update("abc", 3);
    md5.finalize();
    md5.update("more", 4);
    md5.finalize();
    EXPECT_EQ(md5.hexDigest(), "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace md5test

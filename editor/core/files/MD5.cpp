/*
 * Computes an MD5 digest from message bytes that arrive in pieces of arbitrary length. update
 * counts the bits and passes whole 64-byte blocks to addBlocks, straight from the caller's memory
 * where it can; a shorter tail waits in buffer for the next call. addBlocks folds each block into
 * the four words of state. finalize sends the padding and the message length through the same
 * update path, then writes state out as digest bytes, which hexDigest turns into text. The order
 * is therefore update, finalize, hexDigest, and finalized closes the object to further input.
 */
#include "core/files/MD5.h"

#include <bit>
#include <cstring>

namespace kem::core
{
namespace
{
// memcpy keeps the load legal for unaligned input and compiles to one move.
inline u32 loadLittleEndian(const u8* bytes)
{
    if constexpr (std::endian::native == std::endian::little)
    {
        u32 word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    else
    {
        // Each byte is widened to u32 before its shift, because a plain u8 would promote to signed
        // int and a shift by 24 could reach the sign bit.
        return u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24;
    }
}

inline void storeLittleEndian(u32 word, u8* bytes)
{
    bytes[0] = u8(word);
    bytes[1] = u8(word >> 8);
    bytes[2] = u8(word >> 16);
    bytes[3] = u8(word >> 24);
}

// The four round functions in forms that keep b's dependency chain short:
// the terms without b can be computed while the previous step is still running.
inline u32 roundF(u32 b, u32 c, u32 d)
{
    // Takes the bit of c where b has a 1 and the bit of d where b has a 0.
    return d ^ (b & (c ^ d));
}
inline u32 roundG(u32 b, u32 c, u32 d)
{
    // The two terms share no bits, so + equals the usual |.
    return (b & d) + (c & ~d);
}
inline u32 roundH(u32 b, u32 c, u32 d)
{
    return b ^ c ^ d;
}
inline u32 roundI(u32 b, u32 c, u32 d)
{
    return c ^ (b | ~d);
}

// Computes the new value of one chaining word; the sums wrap modulo 2^32, as MD5 requires, which
// unsigned arithmetic guarantees.
inline u32 step(u32 f, u32 a, u32 b, u32 word, u32 constant, int shift)
{
    return b + std::rotl(a + f + word + constant, shift);
}
} // namespace

// The four starting values are fixed by RFC 1321; changing one changes every digest.
MD5::MD5() : state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

// Works on the caller's bytes and keeps the chaining words in locals across
// blocks; this loop is where the uploader spends its time.
void MD5::addBlocks(const u8* blocks, u32 blockCount)
{
    u32 a0 = state[0];
    u32 b0 = state[1];
    u32 c0 = state[2];
    u32 d0 = state[3];

    for (; blockCount > 0; --blockCount, blocks += 64)
    {
        u32 x[16];
        for (int i = 0; i < 16; ++i)
            x[i] = loadLittleEndian(blocks + 4 * i);

        u32 a = a0;
        u32 b = b0;
        u32 c = c0;
        u32 d = d0;

        // Each line overwrites one word using the three others, and the target moves through a, d,
        // c, b. Every line reads the result of the one before, so the lines can't be reordered.
        a = step(roundF(b, c, d), a, b, x[0], 0xd76aa478, 7);
        d = step(roundF(a, b, c), d, a, x[1], 0xe8c7b756, 12);
        c = step(roundF(d, a, b), c, d, x[2], 0x242070db, 17);
        b = step(roundF(c, d, a), b, c, x[3], 0xc1bdceee, 22);
        a = step(roundF(b, c, d), a, b, x[4], 0xf57c0faf, 7);
        d = step(roundF(a, b, c), d, a, x[5], 0x4787c62a, 12);
        c = step(roundF(d, a, b), c, d, x[6], 0xa8304613, 17);
        b = step(roundF(c, d, a), b, c, x[7], 0xfd469501, 22);
        a = step(roundF(b, c, d), a, b, x[8], 0x698098d8, 7);
        d = step(roundF(a, b, c), d, a, x[9], 0x8b44f7af, 12);
        c = step(roundF(d, a, b), c, d, x[10], 0xffff5bb1, 17);
        b = step(roundF(c, d, a), b, c, x[11], 0x895cd7be, 22);
        a = step(roundF(b, c, d), a, b, x[12], 0x6b901122, 7);
        d = step(roundF(a, b, c), d, a, x[13], 0xfd987193, 12);
        c = step(roundF(d, a, b), c, d, x[14], 0xa679438e, 17);
        b = step(roundF(c, d, a), b, c, x[15], 0x49b40821, 22);

        // Each later round reads the sixteen words in its own order: here the index grows by 5
        // modulo 16 (1, 6, 11, 0), in the third round by 3 from 5, in the fourth by 7 from 0.
        a = step(roundG(b, c, d), a, b, x[1], 0xf61e2562, 5);
        d = step(roundG(a, b, c), d, a, x[6], 0xc040b340, 9);
        c = step(roundG(d, a, b), c, d, x[11], 0x265e5a51, 14);
        b = step(roundG(c, d, a), b, c, x[0], 0xe9b6c7aa, 20);
        a = step(roundG(b, c, d), a, b, x[5], 0xd62f105d, 5);
        d = step(roundG(a, b, c), d, a, x[10], 0x02441453, 9);
        c = step(roundG(d, a, b), c, d, x[15], 0xd8a1e681, 14);
        b = step(roundG(c, d, a), b, c, x[4], 0xe7d3fbc8, 20);
        a = step(roundG(b, c, d), a, b, x[9], 0x21e1cde6, 5);
        d = step(roundG(a, b, c), d, a, x[14], 0xc33707d6, 9);
        c = step(roundG(d, a, b), c, d, x[3], 0xf4d50d87, 14);
        b = step(roundG(c, d, a), b, c, x[8], 0x455a14ed, 20);
        a = step(roundG(b, c, d), a, b, x[13], 0xa9e3e905, 5);
        d = step(roundG(a, b, c), d, a, x[2], 0xfcefa3f8, 9);
        c = step(roundG(d, a, b), c, d, x[7], 0x676f02d9, 14);
        b = step(roundG(c, d, a), b, c, x[12], 0x8d2a4c8a, 20);

        a = step(roundH(b, c, d), a, b, x[5], 0xfffa3942, 4);
        d = step(roundH(a, b, c), d, a, x[8], 0x8771f681, 11);
        c = step(roundH(d, a, b), c, d, x[11], 0x6d9d6122, 16);
        b = step(roundH(c, d, a), b, c, x[14], 0xfde5380c, 23);
        a = step(roundH(b, c, d), a, b, x[1], 0xa4beea44, 4);
        d = step(roundH(a, b, c), d, a, x[4], 0x4bdecfa9, 11);
        c = step(roundH(d, a, b), c, d, x[7], 0xf6bb4b60, 16);
        b = step(roundH(c, d, a), b, c, x[10], 0xbebfbc70, 23);
        a = step(roundH(b, c, d), a, b, x[13], 0x289b7ec6, 4);
        d = step(roundH(a, b, c), d, a, x[0], 0xeaa127fa, 11);
        c = step(roundH(d, a, b), c, d, x[3], 0xd4ef3085, 16);
        b = step(roundH(c, d, a), b, c, x[6], 0x04881d05, 23);
        a = step(roundH(b, c, d), a, b, x[9], 0xd9d4d039, 4);
        d = step(roundH(a, b, c), d, a, x[12], 0xe6db99e5, 11);
        c = step(roundH(d, a, b), c, d, x[15], 0x1fa27cf8, 16);
        b = step(roundH(c, d, a), b, c, x[2], 0xc4ac5665, 23);

        a = step(roundI(b, c, d), a, b, x[0], 0xf4292244, 6);
        d = step(roundI(a, b, c), d, a, x[7], 0x432aff97, 10);
        c = step(roundI(d, a, b), c, d, x[14], 0xab9423a7, 15);
        b = step(roundI(c, d, a), b, c, x[5], 0xfc93a039, 21);
        a = step(roundI(b, c, d), a, b, x[12], 0x655b59c3, 6);
        d = step(roundI(a, b, c), d, a, x[3], 0x8f0ccc92, 10);
        c = step(roundI(d, a, b), c, d, x[10], 0xffeff47d, 15);
        b = step(roundI(c, d, a), b, c, x[1], 0x85845dd1, 21);
        a = step(roundI(b, c, d), a, b, x[8], 0x6fa87e4f, 6);
        d = step(roundI(a, b, c), d, a, x[15], 0xfe2ce6e0, 10);
        c = step(roundI(d, a, b), c, d, x[6], 0xa3014314, 15);
        b = step(roundI(c, d, a), b, c, x[13], 0x4e0811a1, 21);
        a = step(roundI(b, c, d), a, b, x[4], 0xf7537e82, 6);
        d = step(roundI(a, b, c), d, a, x[11], 0xbd3af235, 10);
        c = step(roundI(d, a, b), c, d, x[2], 0x2ad7d2bb, 15);
        b = step(roundI(c, d, a), b, c, x[9], 0xeb86d391, 21);

        // Adding the values from before the block chains it to all earlier ones.
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }

    state[0] = a0;
    state[1] = b0;
    state[2] = c0;
    state[3] = d0;
}

void MD5::update(const void* data, u32 length)
{
    if (finalized || length == 0)
        return;

    const u8* input = static_cast<const u8*>(data);
    // Bytes already waiting in buffer: after 100 bytes bitCount[0] is 800, 800 >> 3 is 100, and
    // 100 & 63 leaves 36.
    const u32 index = (bitCount[0] >> 3) & 63;

    // The bit count is 64 bits wide in two words. A wrapped low word comes out smaller than
    // before, which signals the carry, so the comparison needs the old bitCount[0].
    const u32 low = bitCount[0] + (length << 3);
    if (low < bitCount[0])
        ++bitCount[1];
    bitCount[0] = low;
    // These are the three top bits that length << 3 pushes out: a length of 2^29 adds 0 to the low
    // word and 1 here.
    bitCount[1] += length >> 29;

    const u32 room = 64 - index;
    // A piece that exactly fills the buffer does not stop here, so no full block is ever left
    // waiting.
    if (length < room)
    {
        std::memcpy(buffer + index, input, length);
        return;
    }

    u32 done = 0;
    if (index != 0)
    {
        std::memcpy(buffer + index, input, room);
        addBlocks(buffer, 1);
        done = room;
    }
    const u32 blockCount = (length - done) / 64;
    addBlocks(input + done, blockCount);
    done += blockCount * 64;
    // Fewer than 64 bytes remain, and they go to the front of buffer, where the next call's index
    // expects them.
    std::memcpy(buffer, input + done, length - done);
}

void MD5::finalize()
{
    if (finalized)
        return;

    u8 countBytes[8];
    // Saved before padding, since update counts the padding bytes too and the stored length must
    // cover the message alone.
    storeLittleEndian(bitCount[0], countBytes);
    storeLittleEndian(bitCount[1], countBytes + 4);

    static constexpr u8 padding[64] = {0x80};
    const u32 index = (bitCount[0] >> 3) & 63;
    // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes. With index 3 it adds 53
    // bytes; with index 60 it adds 60 and so runs into a second block. At least one byte, the 0x80
    // marker, is added in every case.
    update(padding, index < 56 ? 56 - index : 120 - index);
    update(countBytes, 8);

    for (int i = 0; i < 4; ++i)
        storeLittleEndian(state[i], digest + 4 * i);

    std::memset(buffer, 0, sizeof buffer);
    bitCount[0] = bitCount[1] = 0;
    // Set last, because the two update calls above would be ignored once it is true.
    finalized = true;
}

stringc MD5::hexDigest() const
{
    if (!finalized)
        return stringc();

    static constexpr char digits[] = "0123456789abcdef";
    char text[32];
    for (int i = 0; i < 16; ++i)
    {
        // High half first, so the byte 0xd4 reads "d4".
        text[2 * i] = digits[digest[i] >> 4];
        text[2 * i + 1] = digits[digest[i] & 15];
    }
    return stringc(text, 32);
}
} // namespace kem::core

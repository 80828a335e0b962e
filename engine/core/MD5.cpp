/*
 * Computes MD5 digests of memory blocks, UTF-16 text and whole files. Both in-memory overloads and
 * the file function end in one Digest object, which collects input into 64-byte blocks, transforms
 * each full block into four state words, then pads and writes out the state. A Digest serves one
 * message: finish() feeds the padding through update() and so changes the state it reads.
 */
#include "engine/core/MD5.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/Logger.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sorv {

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321.
constexpr uint32 Shifts[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                               14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                               4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

constexpr uint32 Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

class Digest
{
public:
    // Input may arrive in pieces of any size. Between calls m_blockSize stays below 64, since a
    // full block is transformed at once; finish() relies on this for its padding.
    void update(const uint8* data, std::size_t size)
    {
        m_bitCount += static_cast<uint64>(size) * 8;
        while (size > 0)
        {
            const std::size_t take = std::min(size, sizeof(m_block) - m_blockSize);
            std::memcpy(m_block + m_blockSize, data, take);
            m_blockSize += take;
            data += take;
            size -= take;
            if (m_blockSize == sizeof(m_block))
            {
                transform(m_block);
                m_blockSize = 0;
            }
        }
    }

    MD5Value finish()
    {
        // A single 1 bit, zeros up to 56 bytes into a block, then the
        // message length in bits (modulo 2^64), little-endian.
        uint8 tail[72] = {0x80};
        // The padding is 1 to 64 bytes, so with the 8 length bytes it fits the 72 of tail. A
        // 3-byte message gets 53 (3 + 53 + 8 = 64, one block). With 60 bytes held the length no
        // longer fits, so 60 are added and a second block is filled (60 + 60 + 8 = 128).
        const std::size_t padding = (m_blockSize < 56 ? 56 : 120) - m_blockSize;
        // Copied before the update() below, which counts the padding into m_bitCount as well.
        uint64 bits = m_bitCount;
        for (std::size_t i = 0; i < 8; ++i)
        {
            tail[padding + i] = static_cast<uint8>(bits >> (8 * i));
        }
        update(tail, padding + 8);

        MD5Value digest;
        for (std::size_t word = 0; word < 4; ++word)
        {
            for (std::size_t i = 0; i < 4; ++i)
            {
                digest.value[word * 4 + i] = static_cast<uint8>(m_state[word] >> (8 * i));
            }
        }
        return digest;
    }

private:
    void transform(const uint8* block)
    {
        uint32 m[16];
        for (std::size_t i = 0; i < 16; ++i)
        {
            // Assembled byte by byte as little-endian, whatever the host's order. The casts come
            // before the shifts because a uint8 would be promoted to a signed int, which a shift
            // by 24 can overflow.
            m[i] = uint32(block[i * 4]) | uint32(block[i * 4 + 1]) << 8 | uint32(block[i * 4 + 2]) << 16 |
                   uint32(block[i * 4 + 3]) << 24;
        }
        uint32 a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
        // Four rounds of 16 steps, each with its own mixing function f and its own order g of
        // reading the words. In the second round g runs 1, 6, 11, 0 and so on, so each round uses
        // every word once.
        for (uint32 i = 0; i < 64; ++i)
        {
            uint32 f;
            uint32 g;
            if (i < 16)
            {
                f = (b & c) | (~b & d);
                g = i;
            }
            else if (i < 32)
            {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            }
            else if (i < 48)
            {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            }
            else
            {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            const uint32 rotated = std::rotl(a + f + Sines[i] + m[g], static_cast<int>(Shifts[i]));
            // The variables move on by one place: b takes the new value, and the old b, c and d
            // become c, d and a. The order matters, as each assignment reads a value that the next
            // one overwrites.
            a = d;
            d = c;
            c = b;
            b += rotated;
        }
        // The block's result is added to the state from before it, modulo 2^32, which chains the
        // blocks together.
        m_state[0] += a;
        m_state[1] += b;
        m_state[2] += c;
        m_state[3] += d;
    }

    uint32 m_state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint64 m_bitCount = 0;
    uint8 m_block[64] = {};
    std::size_t m_blockSize = 0;
};

} // namespace

String MD5Value::toHex() const
{
    String hex;
    hex.reserve(32);
    for (uint8 byte : value)
    {
        // The padding keeps two digits per byte: 10 gives "a" and becomes "0a".
        hex += ToString(byte, 16).paddedLeft(2, u'0');
    }
    return hex;
}

namespace MD5 {

MD5Value Encrypt(const void* data, std::size_t size)
{
    Digest digest;
    digest.update(static_cast<const uint8*>(data), size);
    return digest.finish();
}

MD5Value Encrypt(const char16_t* text, std::size_t length)
{
    static_assert(std::endian::native == std::endian::little, "the text's bytes are hashed as they lie in memory");
    return Encrypt(static_cast<const void*>(text), length * sizeof(char16_t));
}

Optional<MD5Value> EncryptFromFile(const String& path)
{
    const ByteArray bytes = BinaryReader(path).readAll();
    // Tests for opening, not for size: an empty file that opens still has a digest, that of zero
    // bytes.
    if (!bytes.isOpened())
    {
        Logger::WriteMessage(LogLevel::Fail, 31, path);
        return {};
    }
    return Encrypt(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

} // namespace MD5

} // namespace sorv

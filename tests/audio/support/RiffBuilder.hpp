#pragma once
// Builds RIFF/WAVE bytes chunk by chunk, so a test can forge any layout.

#include "engine/core/Types.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace sorv::test {

class RiffBuilder
{
public:
    RiffBuilder& raw(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const uint8*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
        return *this;
    }
    RiffBuilder& text(const char* s) { return raw(s, std::strlen(s)); }
    RiffBuilder& u16(uint32 v) { return le(v, 2); }
    RiffBuilder& u32(uint32 v) { return le(v, 4); }
    RiffBuilder& header() { return text("RIFF").u32(0).text("WAVE"); }
    // A chunk with the given data; the pad byte follows an odd size.
    RiffBuilder& chunk(const char* id, const std::vector<uint8>& data)
    {
        text(id).u32(static_cast<uint32>(data.size()));
        raw(data.data(), data.size());
        if (data.size() % 2)
        {
            m_bytes.push_back(0);
        }
        return *this;
    }
    // The 16 bytes of a fmt chunk, plus extra bytes.
    RiffBuilder& fmt(uint32 tag, uint32 channels, uint32 rate, uint32 bits, std::vector<uint8> extra = {})
    {
        RiffBuilder body;
        const uint32 block = channels * bits / 8;
        body.u16(tag).u16(channels).u32(rate).u32(rate * block).u16(block).u16(bits);
        std::vector<uint8> bytes = body.bytes();
        bytes.insert(bytes.end(), extra.begin(), extra.end());
        return chunk("fmt ", bytes);
    }
    // A data chunk header whose size may differ from what follows.
    RiffBuilder& dataHeader(uint32 declared) { return text("data").u32(declared); }

    const std::vector<uint8>& bytes() const { return m_bytes; }

private:
    RiffBuilder& le(uint32 v, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            m_bytes.push_back(static_cast<uint8>(v >> (8 * i)));
        }
        return *this;
    }
    std::vector<uint8> m_bytes;
};

} // namespace sorv::test

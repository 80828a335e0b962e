/*
 * Converts between CP932 bytes and UTF-16 units by way of a little-endian byte string, which is
 * the form iconv works on. Each direction keeps its own thread-local Converter. convert() stops at
 * input it cannot handle; the caller then appends a replacement, steps past the input and calls
 * again until nothing is left.
 */
#include "platform/system/CodePage.hpp"

#include <cerrno>
#include <iconv.h>

namespace sorv::platform {

namespace {

// One descriptor per thread and direction: an iconv_t must not be shared.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
        {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; returns false at an invalid or incomplete
    // sequence, leaving `in` at it.
    bool convert(const char*& in, std::size_t& inLeft, std::string& out)
    {
        // The call with null arguments returns the descriptor to its initial state, as it is
        // reused from one text to the next.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[4096];
        while (inLeft > 0)
        {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof(buffer);
            const std::size_t r = iconv(m_cd, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            // E2BIG only means that the buffer is full. Its content has been appended by now, so
            // the loop goes on with an empty buffer.
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG)
            {
                return false;
            }
        }
        return true;
    }

private:
    iconv_t m_cd;
};

} // namespace

std::u16string DecodeCP932(std::string_view bytes)
{
    thread_local Converter converter("UTF-16LE", "CP932");
    std::u16string result;
    if (!converter.valid())
    {
        // Without a converter each input byte still yields one replacement character.
        result.assign(bytes.size(), u'\uFFFD');
        return result;
    }
    std::string utf16;
    const char* in = bytes.data();
    std::size_t inLeft = bytes.size();
    while (!converter.convert(in, inLeft, utf16))
    {
        utf16.append("\xFD\xFF", 2);
        // Only one byte is passed over, so the byte after it gets a fresh try as the start of a
        // character. A lone lead byte 0x81 at the end gives a single U+FFFD.
        ++in;
        --inLeft;
    }
    result.resize(utf16.size() / 2);
    for (std::size_t i = 0; i < result.size(); ++i)
    {
        // Low byte first: 0x42 followed by 0x30 gives 0x3042. The casts to unsigned char prevent
        // sign extension from bytes of 0x80 and above.
        result[i] = static_cast<char16_t>(static_cast<unsigned char>(utf16[2 * i]) |
                                          (static_cast<unsigned char>(utf16[2 * i + 1]) << 8));
    }
    return result;
}

std::string EncodeCP932(std::u16string_view text)
{
    thread_local Converter converter("CP932", "UTF-16LE");
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    std::string result;
    if (!converter.valid())
    {
        result.assign(text.size(), '?');
        return result;
    }
    const char* in = bytes.data();
    std::size_t inLeft = bytes.size();
    while (!converter.convert(in, inLeft, result))
    {
        // Skip the unit (or surrogate pair) that has no CP932 form.
        const unsigned char high = static_cast<unsigned char>(in[1]);
        // in[1] is the high byte of the little-endian unit, and 0xD8 to 0xDB marks a high
        // surrogate. With fewer than four bytes left there is no second half to skip.
        const std::size_t skip = (high >= 0xD8 && high <= 0xDB && inLeft >= 4) ? 4 : 2;
        result.push_back('?');
        in += skip < inLeft ? skip : inLeft;
        inLeft -= skip < inLeft ? skip : inLeft;
    }
    return result;
}

} // namespace sorv::platform

/*
 * Decodes UTF-8 in a single pass, one sequence per turn of the loop, and writes one or two UTF-16
 * units for each. Each turn consumes at least one byte, so the loop ends on any input.
 */
#include "platform/window/Utf16FromUtf8.hpp"

#include <cstdint>

namespace sorv::platform::window {

namespace {

constexpr char16_t Replacement = u'\uFFFD';

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::u16string Utf16FromUtf8(std::string_view text)
{
    std::u16string units;
    // Enough for any input: no sequence yields more units than it has bytes.
    units.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        // The smallest code that needs this length; anything below it is an overlong form. C0 80
        // decodes to 0, under 0x80, and is rejected.
        char32_t minimum = 0;
        if (lead < 0x80)
        {
            units.push_back(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
        {
            length = 2, code = lead & 0x1F, minimum = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3, code = lead & 0x0F, minimum = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        }
        // Stops at the first byte that is no continuation, leaving it for the next turn: E2 82 41
        // gives U+FFFD and then 'A'. A stray continuation byte has length 0 and is consumed alone.
        std::size_t taken = 1;
        while (length != 0 && taken < length && i + taken < text.size() &&
               IsContinuation(static_cast<unsigned char>(text[i + taken])))
        {
            // Each continuation adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        const bool valid = length != 0 && taken == length && code >= minimum && code <= 0x10FFFF &&
                           !(code >= 0xD800 && code <= 0xDFFF);
        i += taken;
        if (!valid)
        {
            units.push_back(Replacement);
        }
        else if (code >= 0x10000)
        {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
        else
        {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

} // namespace sorv::platform::window

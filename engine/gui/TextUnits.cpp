/*
 * Finds its cuts by looking at just the one or two units next to them.
 */
#include "engine/gui/TextUnits.hpp"

namespace sorv::TextUnits {

namespace {

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

String FirstUnits(const String& text, std::size_t count)
{
    if (text.size() <= count)
    {
        return text;
    }
    // One unit followed by a pair, cut to 2, would end inside the pair, so 1 is kept.
    if (count > 0 && IsHighSurrogate(text[count - 1]))
    {
        --count;
    }
    return text.substr(0, count);
}

void RemoveLastCharacter(String& text)
{
    if (text.empty())
    {
        return;
    }
    // A lone surrogate at the end goes as a single unit.
    const bool pair = text.size() >= 2 && IsLowSurrogate(text.back()) && IsHighSurrogate(text[text.size() - 2]);
    text.resize(text.size() - (pair ? 2 : 1));
}

} // namespace sorv::TextUnits

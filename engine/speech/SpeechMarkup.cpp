#include "engine/speech/SpeechMarkup.hpp"

#include <array>
#include <utility>

namespace sorv {

namespace {

// Markup that runs from its opening to its closing text; a tag ends at a
// ">" outside its quoted attribute values.
constexpr std::array<std::pair<StringView, StringView>, 3> Sections{{
    {u"<!--", u"-->"},
    {u"<![CDATA[", u"]]>"},
    {u"<?", u"?>"},
}};

// Where the markup starting at `at` (a "<") ends: the index after it, or
// the text's end when it is not closed.
std::size_t MarkupEnd(StringView text, std::size_t at)
{
    for (const auto& [open, close] : Sections)
    {
        if (text.substr(at, open.size()) == open)
        {
            const std::size_t end = text.find(close, at + open.size());
            return end == StringView::npos ? text.size() : end + close.size();
        }
    }
    char16_t quote = 0;
    for (std::size_t i = at + 1; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        if (quote)
        {
            quote = c == quote ? 0 : quote;
        }
        else if (c == u'"' || c == u'\'')
        {
            quote = c;
        }
        else if (c == u'>')
        {
            return i + 1;
        }
    }
    return text.size();
}

String PausesInCharacterData(StringView text)
{
    String out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == u'<')
        {
            const std::size_t end = MarkupEnd(text, i);
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (text[i] == u'_')
        {
            out.append(SpeechPause);
        }
        else
        {
            out += text[i];
        }
        ++i;
    }
    return out;
}

} // namespace

std::string SpeechMarkup(const String& text, bool xml)
{
    if (xml)
    {
        return ToUTF8(PausesInCharacterData(text));
    }
    return ToUTF8(text.xmlEscaped().replaced(u"_", SpeechPause));
}

} // namespace sorv

/*
 * Reads the caller's markup in one pass from left to right into a flat list of pieces. At each
 * position Reader chooses: a "<" that opens markup is measured by MarkupEnd and parsed into a
 * change of state, a "&" is tried as an entity, and other characters are spoken or, for "_",
 * become a silence. The state is a stack each for rate, pitch and volume and a depth count each
 * for emphasis and spelling; speak and silence stamp it on the pieces they add. Kinds of tag are
 * not matched against each other, so crossed nesting still reads.
 */
#include "engine/speech/SpeechXml.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace sorv {

namespace {

constexpr int32 MinLevel = -10;
constexpr int32 MaxLevel = 10;

// Markup that runs from its opening to its closing text; a tag ends at a
// ">" outside its quoted attribute values.
constexpr std::array<std::pair<StringView, StringView>, 3> Sections{{
    {u"<!--", u"-->"},
    {u"<![CDATA[", u"]]>"},
    {u"<?", u"?>"},
}};
constexpr StringView CdataOpen = u"<![CDATA[";

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Where the markup starting at `at` (a "<") ends: the index after it, or
// nothing when it never closes.
std::optional<std::size_t> MarkupEnd(StringView text, std::size_t at)
{
    // Tried before the scan for ">", since a comment or character data may hold quotes and ">"
    // that end nothing.
    for (const auto& [open, close] : Sections)
    {
        if (text.substr(at, open.size()) == open)
        {
            const std::size_t end = text.find(close, at + open.size());
            if (end == StringView::npos)
            {
                return std::nullopt;
            }
            return end + close.size();
        }
    }
    // The quote mark that opened the value being passed, or 0 outside one; a ">" is looked at only
    // while this is 0, and the other kind of quote inside a value is ordinary.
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
    return std::nullopt;
}

// A "<" that opens no markup (not before a name, "/", "!" or "?") is text.
bool OpensMarkup(StringView text, std::size_t at)
{
    if (at + 1 >= text.size())
    {
        return false;
    }
    const char16_t next = text[at + 1];
    // So "3 < 5" and "<3" keep their "<" as spoken text, while "<b" is taken for a tag.
    return IsAsciiLetter(next) || next == u'/' || next == u'!' || next == u'?' || next == u'_' || next == u':';
}

struct Tag
{
    String name; // lowercased
    bool closing = false;
    bool empty = false;
    std::vector<std::pair<String, String>> attributes; // names lowercased

    // The first attribute of the name wins. The view points into this tag and must not outlive it.
    std::optional<StringView> attribute(StringView wanted) const
    {
        for (const auto& [name, value] : attributes)
        {
            if (name == wanted)
            {
                return StringView(value);
            }
        }
        return std::nullopt;
    }
};

// inner: the tag between "<" and ">".
Tag ParseTag(StringView inner)
{
    Tag tag;
    if (!inner.empty() && inner.front() == u'/')
    {
        tag.closing = true;
        inner.remove_prefix(1);
    }
    if (!inner.empty() && inner.back() == u'/')
    {
        tag.empty = true;
        inner.remove_suffix(1);
    }
    std::size_t i = 0;
    const auto readName = [&]
    {
        String name;
        while (i < inner.size() && !IsSpace(inner[i]) && inner[i] != u'=')
        {
            name += AsciiLower(inner[i++]);
        }
        return name;
    };
    const auto skipSpace = [&]
    {
        while (i < inner.size() && IsSpace(inner[i]))
        {
            ++i;
        }
    };
    tag.name = readName();
    while (true)
    {
        skipSpace();
        if (i >= inner.size())
        {
            break;
        }
        // Each round uses up at least one character, so the loop ends: a name that comes out empty
        // stands at a "=", which is passed next.
        String name = readName();
        skipSpace();
        String value;
        // Blanks are allowed on both sides of the "=", and a name without one gets an empty value.
        if (i < inner.size() && inner[i] == u'=')
        {
            ++i;
            skipSpace();
            if (i < inner.size() && (inner[i] == u'"' || inner[i] == u'\''))
            {
                const char16_t quote = inner[i++];
                // A quote without a partner takes the rest of the tag, and the min after it keeps
                // i within the text.
                const std::size_t close = std::min(inner.find(quote, i), inner.size());
                value = String(inner.substr(i, close - i));
                i = std::min(close + 1, inner.size());
            }
            else
            {
                while (i < inner.size() && !IsSpace(inner[i]))
                {
                    value += inner[i++];
                }
            }
        }
        tag.attributes.emplace_back(std::move(name), std::move(value));
    }
    return tag;
}

// An integer with an optional sign and blanks around it; large values are
// held at a bound no level reaches.
std::optional<int64> ParseNumber(StringView text)
{
    constexpr int64 Bound = 1'000'000'000;
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
    {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    {
        negative = text[i++] == u'-';
    }
    const std::size_t digits = i;
    int64 value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
    {
        // Holding the value after every digit keeps the product near ten times the bound, well
        // inside int64, however many digits follow.
        value = std::min(Bound, value * 10 + (text[i++] - u'0'));
    }
    // Blanks or a sign alone are no number.
    if (i == digits)
    {
        return std::nullopt;
    }
    while (i < text.size() && IsSpace(text[i]))
    {
        ++i;
    }
    // Anything left after the trailing blanks, as in "5x" or "1.5", rejects the whole text instead
    // of giving its first digits.
    if (i != text.size())
    {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// A missing attribute and one that is no number give the same empty result, so callers fall back
// alike in both cases.
std::optional<int64> NumberAttribute(const Tag& tag, StringView name)
{
    const std::optional<StringView> value = tag.attribute(name);
    return value ? ParseNumber(*value) : std::nullopt;
}

// The character of an entity's name ("amp", "#38", "#x26"), if it is one.
std::optional<char32_t> EntityCharacter(StringView name)
{
    constexpr std::array<std::pair<StringView, char32_t>, 5> Named{{
        {u"amp", U'&'},
        {u"lt", U'<'},
        {u"gt", U'>'},
        {u"quot", U'"'},
        {u"apos", U'\''},
    }};
    for (const auto& [entity, character] : Named)
    {
        if (name == entity)
        {
            return character;
        }
    }
    if (name.size() < 2 || name[0] != u'#')
    {
        return std::nullopt;
    }
    // "#x26" is read from its third character in base 16 and "#38" from its second in base 10;
    // both give 38, the "&".
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const StringView digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
    {
        return std::nullopt;
    }
    char32_t code = 0;
    for (const char16_t c : digits)
    {
        uint32 digit = 0;
        if (c >= u'0' && c <= u'9')
        {
            digit = c - u'0';
        }
        else if (hex && AsciiLower(c) >= u'a' && AsciiLower(c) <= u'f')
        {
            digit = AsciiLower(c) - u'a' + 10;
        }
        else
        {
            return std::nullopt;
        }
        code = code * (hex ? 16 : 10) + digit;
        // Checked after every digit, so code stays small enough that the next multiplication
        // cannot overflow.
        if (code > 0x10FFFF)
        {
            return std::nullopt;
        }
    }
    // Zero and lone surrogates are refused, which leaves the entity to be read as ordinary text.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
    {
        return std::nullopt;
    }
    return code;
}

// Holds the state of one reading and the pieces made so far. The pieces are moved out at the end,
// so one Reader serves one text.
class Reader
{
public:
    std::vector<SpeechPiece> read(StringView text)
    {
        std::size_t i = 0;
        while (i < text.size())
        {
            const char16_t c = text[i];
            if (c == u'<' && OpensMarkup(text, i))
            {
                const std::optional<std::size_t> end = MarkupEnd(text, i);
                // Unclosed markup drops everything from its "<" to the end of the text; the pieces
                // before it are still returned.
                if (!end)
                {
                    break;
                }
                markup(text.substr(i, *end - i));
                i = *end;
            }
            else if (c == u'&')
            {
                i = entity(text, i);
            }
            else
            {
                // Only an underscore written as such is a pause: one that comes from "&#95;" goes
                // straight to speak and stays a character.
                if (c == u'_')
                {
                    silence(UnderscoreSilenceMs);
                }
                else
                {
                    speak(c);
                }
                ++i;
            }
        }
        // A plain return would copy a member, so the move is written out.
        return std::move(m_pieces);
    }

private:
    SpeechStyle style() const
    {
        // Emphasis and spelling are on while at least one of their tags is open, so closing the
        // inner of two nested ones leaves the state on.
        return SpeechStyle{m_rates.back(), m_pitches.back(), m_volumes.back(), m_emphasis > 0, m_spelling > 0};
    }

    void speak(char16_t c)
    {
        const SpeechStyle now = style();
        // A new piece starts at the first text, after a silence or when the state has changed;
        // otherwise the character joins the last piece. Comparing states rather than tags means
        // that an unknown tag in the middle of a word does not split it.
        if (m_pieces.empty() || m_pieces.back().text.empty() || !(m_pieces.back().style == now))
        {
            m_pieces.push_back(SpeechPiece{String(), 0, now});
        }
        m_pieces.back().text += c;
    }

    void silence(int64 ms)
    {
        // Clamped while still signed, since a negative length would turn into a huge unsigned one.
        // An msec of -5 becomes 0 and adds no piece.
        const auto length = static_cast<uint32>(std::clamp<int64>(ms, 0, MaxSilenceMs));
        if (length > 0)
        {
            m_pieces.push_back(SpeechPiece{String(), length, style()});
        }
    }

    // Returns the index after what was read at `at` (a "&").
    std::size_t entity(StringView text, std::size_t at)
    {
        constexpr std::size_t LongestName = 10;
        // The window holds the "&", a name of up to ten characters and the ";", so a bare "&" does
        // not search the whole text. The index found counts from the "&": in "&amp;" it is 4,
        // which leaves a name of 3 characters.
        const std::size_t semicolon = text.substr(at, LongestName + 2).find(u';');
        if (semicolon != StringView::npos)
        {
            if (const std::optional<char32_t> character = EntityCharacter(text.substr(at + 1, semicolon - 1)))
            {
                // Text is UTF-16, so a character above U+FFFF is spoken as two surrogates: U+1F600
                // leaves 0xF600 and gives D83D and DE00.
                if (*character >= 0x10000)
                {
                    const char32_t v = *character - 0x10000;
                    speak(static_cast<char16_t>(0xD800 + (v >> 10)));
                    speak(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
                }
                else
                {
                    speak(static_cast<char16_t>(*character));
                }
                return at + semicolon + 1;
            }
        }
        // Not an entity: the "&" is text.
        speak(u'&');
        // Only the "&" is used up, so a "_" or a tag just behind it keeps its own meaning.
        return at + 1;
    }

    void markup(StringView text)
    {
        // MarkupEnd has already found the closing "]]>" behind the opening, so taking off its 3
        // characters cannot wrap below zero.
        if (text.substr(0, CdataOpen.size()) == CdataOpen)
        {
            // Character data as it stands: no entities, no pauses.
            for (const char16_t c : text.substr(CdataOpen.size(), text.size() - CdataOpen.size() - 3))
            {
                speak(c);
            }
            return;
        }
        // Comments, processing instructions and declarations change no state.
        if (text.size() < 2 || text[1] == u'!' || text[1] == u'?')
        {
            return;
        }
        tag(ParseTag(text.substr(1, text.size() - 2)));
    }

    // A name outside this chain has no effect, and since only the tag itself was cut out, its
    // content is read as usual.
    void tag(const Tag& tag)
    {
        if (tag.name == u"rate")
        {
            level(tag, m_rates, u"absspeed", u"speed");
        }
        else if (tag.name == u"pitch")
        {
            level(tag, m_pitches, u"absmiddle", u"middle");
        }
        else if (tag.name == u"volume")
        {
            volume(tag);
        }
        else if (tag.name == u"emph")
        {
            depth(tag, m_emphasis);
        }
        else if (tag.name == u"spell")
        {
            depth(tag, m_spelling);
        }
        else if (tag.name == u"silence" && !tag.closing)
        {
            silence(NumberAttribute(tag, u"msec").value_or(0));
        }
    }

    // A state that an opening tag pushes, its closing tag pops, and an
    // empty tag sets in place.
    static void change(const Tag& tag, std::vector<int32>& stack, int32 value)
    {
        if (tag.empty)
        {
            // With rate tags, speed 2 around "a", an empty tag of speed 5 and "b", followed by "c"
            // outside, the rates are 2 for "a", 7 for "b" and 0 for "c": closing the outer tag
            // also ends the empty one's change.
            stack.back() = value;
        }
        else
        {
            stack.push_back(value);
        }
    }

    // Handles a closing tag and tells the caller whether it was one. The bottom entry is never
    // popped, so a stray closing tag changes nothing and back() always has a value to give.
    static bool close(const Tag& tag, std::vector<int32>& stack)
    {
        if (!tag.closing)
        {
            return false;
        }
        if (stack.size() > 1)
        {
            stack.pop_back();
        }
        return true;
    }

    // The absolute attribute wins over the relative one. With neither, the current value is pushed
    // again so that the closing tag has its own entry to pop. The sum is clamped before it is
    // stored: at 8, a speed of 5 gives 10, and a later -5 inside it gives 5.
    static void level(const Tag& tag, std::vector<int32>& stack, StringView absolute, StringView relative)
    {
        if (close(tag, stack))
        {
            return;
        }
        int64 value = stack.back();
        if (const auto set = NumberAttribute(tag, absolute))
        {
            value = *set;
        }
        else if (const auto by = NumberAttribute(tag, relative))
        {
            value += *by;
        }
        change(tag, stack, static_cast<int32>(std::clamp<int64>(value, MinLevel, MaxLevel)));
    }

    void volume(const Tag& tag)
    {
        if (close(tag, m_volumes))
        {
            return;
        }
        // A level replaces the volume around it rather than scaling it: 50 inside 80 is 50.
        // Without a usable level the current volume is repeated.
        const int64 value = NumberAttribute(tag, u"level").value_or(m_volumes.back());
        change(tag, m_volumes, static_cast<int32>(std::clamp<int64>(value, 0, 100)));
    }

    // Emphasis and spelling hold over their content only; empty they mean
    // nothing.
    static void depth(const Tag& tag, uint32& depth)
    {
        if (tag.closing)
        {
            // Held at zero, because a stray closing tag would wrap the unsigned count and leave
            // the state on for the rest of the text.
            depth -= depth > 0 ? 1 : 0;
        }
        else if (!tag.empty)
        {
            ++depth;
        }
    }

    std::vector<SpeechPiece> m_pieces;
    // Each stack starts with the value that holds outside all tags, the same as the defaults of
    // SpeechStyle.
    std::vector<int32> m_rates{0};
    std::vector<int32> m_pitches{0};
    std::vector<int32> m_volumes{100};
    uint32 m_emphasis = 0;
    uint32 m_spelling = 0;
};

} // namespace

std::vector<SpeechPiece> ReadSpeechXml(StringView text)
{
    return Reader().read(text);
}

} // namespace sorv

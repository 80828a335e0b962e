/*
 * Turns a request's text into one SSML string in two steps. The text is first cut into pieces, by
 * ReadSpeechXml for markup and by PlainPieces otherwise; each piece is then written either as a
 * break or as escaped text inside its own elements. A piece carries its complete style, so
 * whatever is opened for it is closed before the next one begins.
 */
#include "engine/speech/SpeechMarkup.hpp"

#include "engine/speech/SpeechXml.hpp"

#include <cmath>
#include <vector>

namespace sorv {

namespace {

std::vector<SpeechPiece> PlainPieces(StringView text)
{
    std::vector<SpeechPiece> pieces;
    std::size_t start = 0;
    while (start <= text.size())
    {
        // Without a further underscore find gives npos, which the min turns into the end of the
        // text, so the last run is cut like the others.
        const std::size_t underscore = std::min(text.find(u'_', start), text.size());
        if (underscore > start)
        {
            pieces.push_back(SpeechPiece{String(text.substr(start, underscore - start)), 0, {}});
        }
        if (underscore == text.size())
        {
            break;
        }
        // Underscores are not merged: "a__b" gives "a", two silences and "b".
        pieces.push_back(SpeechPiece{String(), UnderscoreSilenceMs, {}});
        start = underscore + 1;
    }
    return pieces;
}

std::string Percent(double value)
{
    return std::to_string(std::lround(value)) + "%";
}

// The prosody of a style relative to the component's settings, which the
// synthesiser already has: a rate step is a factor of 3^(1/10) (three
// times as fast at 10), a pitch step a twentieth of an octave, and the
// volume a percentage.
std::string ProsodyAttributes(const SpeechStyle& style)
{
    std::string attributes;
    if (style.rate != 0)
    {
        // Rate 10 gives 300%, 5 gives 173% and -10 gives 33%.
        attributes += " rate=\"" + Percent(100.0 * std::pow(3.0, style.rate / 10.0)) + "\"";
    }
    if (style.pitch != 0)
    {
        // Pitch 10 gives 141% and -10 gives 71%.
        attributes += " pitch=\"" + Percent(100.0 * std::pow(2.0, style.pitch / 20.0)) + "\"";
    }
    if (style.volume != 100)
    {
        attributes += " volume=\"" + Percent(style.volume) + "\"";
    }
    return attributes;
}

void WriteSpoken(const SpeechPiece& piece, std::string& out)
{
    const std::string prosody = ProsodyAttributes(piece.style);
    if (!prosody.empty())
    {
        out += "<prosody" + prosody + ">";
    }
    if (piece.style.emphasised)
    {
        out += "<emphasis>";
    }
    if (piece.style.spelled)
    {
        out += "<say-as interpret-as=\"characters\">";
    }
    out += ToUTF8(piece.text.xmlEscaped());
    if (piece.style.spelled)
    {
        out += "</say-as>";
    }
    if (piece.style.emphasised)
    {
        out += "</emphasis>";
    }
    if (!prosody.empty())
    {
        out += "</prosody>";
    }
}

} // namespace

std::string SpeechMarkup(const String& text, bool xml)
{
    std::string out;
    for (const SpeechPiece& piece : xml ? ReadSpeechXml(text) : PlainPieces(text))
    {
        // Empty text is the only mark of a silence, so a spoken piece must hold at least one
        // character.
        if (piece.text.empty())
        {
            out += "<break time=\"" + std::to_string(piece.silenceMs) + "ms\"/>";
        }
        else
        {
            WriteSpoken(piece, out);
        }
    }
    return out;
}

} // namespace sorv

// A caller's text through the reading of its XML and the writing of the
// synthesiser's markup: the states stay in their ranges, and the markup
// written holds only the synthesiser's own tags, balanced.
#include "engine/core/String.hpp"
#include "engine/speech/SpeechMarkup.hpp"
#include "engine/speech/SpeechXml.hpp"

#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void CheckPieces(const std::vector<sorv::SpeechPiece>& pieces)
{
    for (const sorv::SpeechPiece& piece : pieces)
    {
        const sorv::SpeechStyle& s = piece.style;
        const bool silence = piece.text.empty();
        if (s.rate < -10 || s.rate > 10 || s.pitch < -10 || s.pitch > 10 || s.volume < 0 || s.volume > 100 ||
            (silence && (piece.silenceMs == 0 || piece.silenceMs > sorv::MaxSilenceMs)))
        {
            std::abort();
        }
    }
}

// Every "<" opens one of the written tags, and each closes in order.
void CheckMarkup(std::string_view markup)
{
    constexpr std::array<std::string_view, 3> Containers{"prosody", "emphasis", "say-as"};
    std::vector<std::string_view> open;
    for (std::size_t at = markup.find('<'); at != std::string_view::npos; at = markup.find('<', at + 1))
    {
        const std::size_t end = markup.find('>', at);
        if (end == std::string_view::npos)
        {
            std::abort();
        }
        const std::string_view tag = markup.substr(at + 1, end - at - 1);
        if (tag.starts_with("break time=\"") && tag.ends_with("ms\"/"))
        {
            continue;
        }
        const bool closing = tag.starts_with('/');
        const std::string_view name = tag.substr(closing ? 1 : 0, tag.find_first_of(" ") - (closing ? 1 : 0));
        bool known = false;
        for (const std::string_view container : Containers)
        {
            known = known || name == container;
        }
        if (!known || (closing && (open.empty() || open.back() != name)))
        {
            std::abort();
        }
        if (closing)
        {
            open.pop_back();
        }
        else
        {
            open.push_back(name);
        }
    }
    if (!open.empty())
    {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorv::String text = sorv::FromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckPieces(sorv::ReadSpeechXml(text));
    CheckMarkup(sorv::SpeechMarkup(text, true));
    CheckMarkup(sorv::SpeechMarkup(text, false));
    return 0;
}

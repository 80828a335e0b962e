/*
 * Answers voice queries from a list of voices that is set at construction and only read
 * afterwards. A query passes through its category, the LCID in its attributes and the language
 * name of that LCID, and any of these can settle the answer early. The name is then compared in
 * full, and only if that finds nothing is it compared again without regions.
 */
#include "platform/speech/EspeakCatalogue.hpp"

#include "platform/speech/LanguageCodes.hpp"

#include <algorithm>
#include <limits>

namespace sorv::platform::speech {

namespace {

// With no hyphen, find gives npos and substr keeps the whole name: "en-us" becomes "en", "ja"
// stays "ja".
std::string_view BaseLanguage(std::string_view language)
{
    return language.substr(0, language.find('-'));
}

class EspeakCatalogue final : public VoiceCatalogue
{
public:
    explicit EspeakCatalogue(std::vector<SynthesiserVoice> voices) : m_voices(std::move(voices)) {}

    std::optional<std::vector<std::string>> enumerate(std::string_view category,
                                                      std::string_view attributes) const override
    {
        if (category != DesktopVoices)
        {
            return std::nullopt;
        }
        const std::optional<std::uint32_t> lcid = LcidOfAttributes(attributes);
        if (!lcid)
        {
            std::vector<std::string> all;
            for (const SynthesiserVoice& voice : m_voices)
            {
                all.push_back(voice.name);
            }
            return all;
        }
        const std::optional<std::string_view> language = LanguageOfLcid(*lcid);
        if (!language)
        {
            // The category did open, so an LCID without a language gives an empty list, not
            // nullopt.
            return std::vector<std::string>{};
        }
        std::vector<std::string> exact = fitting(*language, [](std::string_view name) { return name; });
        if (!exact.empty())
        {
            return exact;
        }
        // Both sides lose their region here, so a wanted "en-gb" also accepts a voice that lists
        // only "en-us".
        return fitting(BaseLanguage(*language), BaseLanguage);
    }

private:
    // Voices with a language that reads as wanted once `view` is applied,
    // by their best priority for it.
    template <class View> std::vector<std::string> fitting(std::string_view wanted, View view) const
    {
        std::vector<std::pair<int, const std::string*>> ranked;
        for (const SynthesiserVoice& voice : m_voices)
        {
            int best = std::numeric_limits<int>::max();
            for (const SynthesiserLanguage& language : voice.languages)
            {
                if (view(language.name) == wanted)
                {
                    // Several names of one voice can match once cut to their base; the lowest
                    // priority counts and the voice is listed once.
                    best = std::min(best, language.priority);
                }
            }
            if (best != std::numeric_limits<int>::max())
            {
                ranked.push_back({best, &voice.name});
            }
        }
        // Stable, so voices of equal priority keep their order in m_voices.
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> tokens;
        for (const auto& [priority, name] : ranked)
        {
            tokens.push_back(*name);
        }
        return tokens;
    }

    const std::vector<SynthesiserVoice> m_voices;
};

} // namespace

std::shared_ptr<const VoiceCatalogue> MakeEspeakCatalogue(std::vector<SynthesiserVoice> voices)
{
    return std::make_shared<EspeakCatalogue>(std::move(voices));
}

} // namespace sorv::platform::speech

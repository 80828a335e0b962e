/*
 * Checks the speech layer from its pure conversions up to real synthesis. Language codes, rate and
 * volume are tested as plain functions, and the voice catalogue over a fixed voice list. The
 * engine tests that speak need eSpeak NG installed: they start the engine, set it up where needed,
 * and count the samples that speak hands to a sink. An engine must have started before its
 * catalogue or speech is used.
 */
#include "platform/speech/EspeakCatalogue.hpp"
#include "platform/speech/EspeakEngine.hpp"
#include "platform/speech/EspeakSettings.hpp"
#include "platform/speech/LanguageCodes.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace sorv::platform::speech {

namespace {

TEST(LanguageCodes, NameTheSynthesisersLanguages)
{
    EXPECT_EQ(LanguageOfLcid(1041), "ja");
    EXPECT_EQ(LanguageOfLcid(1033), "en-us");
    EXPECT_EQ(LanguageOfLcid(2057), "en-gb");
    // An identifier with no known language gives nullopt, not a default language.
    EXPECT_EQ(LanguageOfLcid(0x7F), std::nullopt);
}

TEST(LanguageCodes, AttributesGiveTheirHexadecimalLcid)
{
    // The number is hexadecimal without a prefix: 411 is 4 * 256 + 17 = 1041. Spaces around the
    // equals sign are optional.
    EXPECT_EQ(LcidOfAttributes("Language = 411"), 1041u);
    EXPECT_EQ(LcidOfAttributes("Language=409"), 1033u);
    EXPECT_EQ(LcidOfAttributes("Gender = Female"), std::nullopt);
    EXPECT_EQ(LcidOfAttributes("Language = "), std::nullopt);
}

struct RateCase
{
    int rate;
    int wordsPerMinute;
};

class Rates : public ::testing::TestWithParam<RateCase>
{
};

// The rate is 175 * 3^(rate / 10), held within 80 to 450. Rate 5 gives 175 * 1.732 = 303; rate 10
// would give 525 and stops at 450; rate -8 would give about 73 and is raised to 80.
TEST_P(Rates, ScaleBy3ToTheTenthOfTheRateWithinTheSynthesisersRange)
{
    EXPECT_EQ(WordsPerMinute(GetParam().rate), GetParam().wordsPerMinute);
}

INSTANTIATE_TEST_SUITE_P(Values, Rates,
                         ::testing::Values(RateCase{0, 175}, RateCase{10, 450}, RateCase{8, 421}, RateCase{5, 303},
                                           RateCase{-5, 101}, RateCase{-7, 81}, RateCase{-8, 80}, RateCase{-10, 80}));

TEST(EspeakSettings, VolumeStaysInItsPercent)
{
    EXPECT_EQ(SynthesiserVolume(33), 33);
    EXPECT_EQ(SynthesiserVolume(150), 100);
    EXPECT_EQ(SynthesiserVolume(-3), 0);
}

// Each voice lists its languages, each with a priority number. The New York voice stands before
// the general American one, so a match on the mere beginning of "en-us-nyc" would show up as a
// wrong result.
const std::vector<SynthesiserVoice> Voices{
    {"English (Great Britain)", {{2, "en-gb"}, {2, "en"}}},
    {"English (America, New York City)", {{5, "en-us-nyc"}}},
    {"English (America)", {{2, "en-us"}, {3, "en"}}},
    {"Japanese", {{5, "ja"}}},
    {"Portuguese (Portugal)", {{5, "pt"}}},
};

TEST(EspeakCatalogue, FindsTheLanguageByItsNameThenByItsBase)
{
    const auto catalogue = MakeEspeakCatalogue(Voices);
    EXPECT_EQ(catalogue->enumerate(DesktopVoices, "Language = 411"), (std::vector<std::string>{"Japanese"}));
    EXPECT_EQ(catalogue->enumerate(DesktopVoices, "Language = 409"), (std::vector<std::string>{"English (America)"}));
    // No "pt-br" voice: the Portuguese one reads it.
    EXPECT_EQ(catalogue->enumerate(DesktopVoices, "Language = 416"),
              (std::vector<std::string>{"Portuguese (Portugal)"}));
    // A category that exists but has no fitting voice gives an empty list; nullopt is kept for a
    // category that is not there.
    EXPECT_EQ(catalogue->enumerate(DesktopVoices, "Language = 407"), std::vector<std::string>{});
}

TEST(EspeakCatalogue, OnlyTheFirstCategoryIsThere)
{
    const auto catalogue = MakeEspeakCatalogue(Voices);
    EXPECT_EQ(catalogue->enumerate(ServerVoices, "Language = 411"), std::nullopt);
    EXPECT_EQ(catalogue->enumerate(OneCoreVoices, "Language = 411"), std::nullopt);
    EXPECT_EQ(catalogue->enumerate(DesktopVoices, "")->size(), Voices.size());
}

TEST(EspeakEngine, AMissingLibraryNamesItselfAndIsTriedAgain)
{
    const auto engine = CreateEspeakEngine("libespeak-ng-absent.so.9");
    // The second round shows that a failed load is not remembered. The string is new each time, so
    // each attempt must fill in the name itself.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        std::string missing;
        EXPECT_FALSE(engine->start(missing));
        EXPECT_EQ(missing, "libespeak-ng-absent.so.9");
    }
}

TEST(EspeakEngine, SpeaksJapaneseKanaInto22050HzSamplesUntilTheSinkStops)
{
    const auto engine = CreateEspeakEngine();
    std::string missing;
    ASSERT_TRUE(engine->start(missing)) << missing;
    EXPECT_EQ(engine->sampleRate(), 22050u);
    const auto tokens = engine->catalogue()->enumerate(DesktopVoices, "Language = 411");
    ASSERT_TRUE(tokens && !tokens->empty());
    ASSERT_TRUE(engine->setVoice(tokens->front()));
    // Rate 0 is the normal 175 words per minute, and full volume keeps the peak well clear of the
    // silence limit below.
    ASSERT_TRUE(engine->setRate(0) && engine->setVolume(100));
    std::size_t samples = 0;
    int peak = 0;
    // The sink captures locals by reference and the totals are read straight after, so the chunks
    // must have been delivered by the time speak returns.
    ASSERT_TRUE(engine->speak("あいうえお",
                              [&](std::span<const std::int16_t> chunk)
                              {
                                  samples += chunk.size();
                                  for (const std::int16_t s : chunk)
                                  {
                                      // Widened to int first, because -32768 has no positive
                                      // counterpart in 16 bits.
                                      peak = std::max(peak, std::abs(int{s}));
                                  }
                                  return true;
                              }));
    // Five kana: above a quarter of a second.
    EXPECT_GT(samples, 22050u / 4);
    // Enough samples could still be silence; the peak shows that there is sound in them.
    EXPECT_GT(peak, 1000);
    std::size_t cut = 0;
    ASSERT_TRUE(engine->speak("あいうえお",
                              [&](std::span<const std::int16_t> chunk)
                              {
                                  cut += chunk.size();
                                  // False asks the engine to stop. That is no failure: speak still
                                  // returns true, with less than half of the full run's samples
                                  // delivered.
                                  return false;
                              }));
    EXPECT_LT(cut, samples / 2);
    EXPECT_TRUE(engine->setVoice(""));
}

// The synthesiser cannot start twice in a process: an engine made after
// another was destroyed speaks on the one started first.
TEST(EspeakEngine, ALaterEngineSpeaksOnTheSynthesiserTheFirstStarted)
{
    std::string missing;
    // The engine is a temporary, destroyed at the end of this statement, so the later one starts
    // after it is gone.
    ASSERT_TRUE(CreateEspeakEngine()->start(missing)) << missing;
    const auto later = CreateEspeakEngine();
    ASSERT_TRUE(later->start(missing)) << missing;
    EXPECT_EQ(later->sampleRate(), 22050u);
    ASSERT_TRUE(later->catalogue());
    std::size_t samples = 0;
    ASSERT_TRUE(later->speak("あ",
                             [&](std::span<const std::int16_t> chunk)
                             {
                                 samples += chunk.size();
                                 return true;
                             }));
    EXPECT_GT(samples, 0u);
}

} // namespace

} // namespace sorv::platform::speech

#include "engine/speech/SpeechMarkup.hpp"
#include "engine/speech/SpeechLanguage.hpp"

#include <gtest/gtest.h>

namespace sorv::test {

namespace {

struct MarkupCase
{
    const char16_t* text;
    bool xml;
    const char* markup;
};

class SpeechMarkups : public ::testing::TestWithParam<MarkupCase>
{
};

TEST_P(SpeechMarkups, EscapePlainTextAndPauseOnlyInCharacterData)
{
    EXPECT_EQ(SpeechMarkup(GetParam().text, GetParam().xml), GetParam().markup);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpeechMarkups,
    ::testing::Values(MarkupCase{u"A_B", false, "A<break time=\"200ms\"/>B"},
                      MarkupCase{u"__", false, "<break time=\"200ms\"/><break time=\"200ms\"/>"},
                      MarkupCase{u"1 < 2 & \"x\"", false, "1 &lt; 2 &amp; &quot;x&quot;"},
                      MarkupCase{u"<b>_</b>", false, "&lt;b&gt;<break time=\"200ms\"/>&lt;/b&gt;"},
                      MarkupCase{u"あ_い", false, "あ<break time=\"200ms\"/>い"},
                      MarkupCase{u"<voice name=\"a_b\">x_y</voice>", true,
                                 "<voice name=\"a_b\">x<break time=\"200ms\"/>y</voice>"},
                      MarkupCase{u"<p title='>_<'>_</p>", true, "<p title='>_<'><break time=\"200ms\"/></p>"},
                      MarkupCase{u"<!-- a_b -->c_d", true, "<!-- a_b -->c<break time=\"200ms\"/>d"},
                      MarkupCase{u"<![CDATA[a_b]]>_", true, "<![CDATA[a_b]]><break time=\"200ms\"/>"},
                      MarkupCase{u"<?x a_b?>", true, "<?x a_b?>"}, MarkupCase{u"<unclosed a_b", true, "<unclosed a_b"},
                      MarkupCase{u"1 &amp; 2", true, "1 &amp; 2"}));

struct LanguageCase
{
    const char16_t* text;
    uint32 defaultLanguage;
    uint32 chosen;
};

class ChosenLanguages : public ::testing::TestWithParam<LanguageCase>
{
};

TEST_P(ChosenLanguages, FollowTheLettersOfTheText)
{
    EXPECT_EQ(ChooseLanguage(GetParam().text, GetParam().defaultLanguage), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Texts, ChosenLanguages,
                         ::testing::Values(LanguageCase{u"Hello, world!", 1041, 1033},
                                           LanguageCase{u"Hello こんにちは", 1041, 1041},
                                           LanguageCase{u"é", 1036, 1036}, LanguageCase{u"12:30", 1041, 1041},
                                           LanguageCase{u"", 1041, 1041}, LanguageCase{u"z", 1031, 1033}));

TEST(SpeechLanguage, AttributesNameTheLcidInLowercaseHexadecimal)
{
    EXPECT_EQ(LanguageAttributes(1041), "Language = 411");
    EXPECT_EQ(LanguageAttributes(1033), "Language = 409");
    EXPECT_EQ(LanguageAttributes(0x2C0A), "Language = 2c0a");
}

} // namespace

} // namespace sorv::test

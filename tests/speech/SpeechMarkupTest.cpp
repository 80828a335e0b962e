/*
 * Checks how a text becomes the markup given to the synthesiser and how the language of a text is
 * chosen. Both are plain functions from input to result, so the cases are tables that feed one
 * short test body each and share no state. The markup tables cover plain text, markup that is
 * dropped and tags that change how the text is spoken. The expected strings are exact, down to the
 * order of attributes and the place where an element is closed and opened again.
 */
#include "engine/speech/SpeechMarkup.hpp"
#include "engine/speech/SpeechLanguage.hpp"

#include <gtest/gtest.h>

namespace sorv::test {

namespace {

// The text is UTF-16 and the expected markup UTF-8. With xml off, every character of the text is
// content to be spoken; with it on, tags and entities are read.
struct MarkupCase
{
    const char16_t* text;
    bool xml;
    const char* markup;
};

class SpeechMarkups : public ::testing::TestWithParam<MarkupCase>
{
};

TEST_P(SpeechMarkups, EscapePlainTextAndReadXmlAsTheCallersMarkup)
{
    EXPECT_EQ(SpeechMarkup(GetParam().text, GetParam().xml), GetParam().markup);
}

// Characters with a meaning in markup are escaped, and each underscore becomes a pause of its own,
// so two in a row give two breaks. The breaks are markup themselves and must not be escaped with
// the text around them.
INSTANTIATE_TEST_SUITE_P(PlainTexts, SpeechMarkups,
                         ::testing::Values(MarkupCase{u"A_B", false, "A<break time=\"200ms\"/>B"},
                                           MarkupCase{u"__", false, "<break time=\"200ms\"/><break time=\"200ms\"/>"},
                                           MarkupCase{u"1 < 2 & \"x\"", false, "1 &lt; 2 &amp; &quot;x&quot;"},
                                           MarkupCase{u"<b>_</b>", false, "&lt;b&gt;<break time=\"200ms\"/>&lt;/b&gt;"},
                                           MarkupCase{u"あ_い", false, "あ<break time=\"200ms\"/>い"}));

// Tags are never text: what is not a state tag or a silence goes, its
// content stays; the "_" of the character data are pauses.
INSTANTIATE_TEST_SUITE_P(
    DroppedMarkup, SpeechMarkups,
    ::testing::Values(MarkupCase{u"<voice name=\"a_b\">x_y</voice>", true, "x<break time=\"200ms\"/>y"},
                      MarkupCase{u"<p title='>_<'>_</p>", true, "<break time=\"200ms\"/>"},
                      MarkupCase{u"<!-- a_b -->c_d", true, "c<break time=\"200ms\"/>d"},
                      MarkupCase{u"<![CDATA[a_<b>]]>_", true, "a_&lt;b&gt;<break time=\"200ms\"/>"},
                      MarkupCase{u"<?x a_b?>", true, ""}, MarkupCase{u"a<unclosed b_c", true, "a"},
                      MarkupCase{u"<bookmark mark=\"m\"/>a<Unknown x=\"1\">b</Unknown></rate>", true, "ab"},
                      MarkupCase{u"<sapi><lang langid=\"411\">a</lang></sapi>", true, "a"},
                      MarkupCase{u"1 &amp; 2 &lt; &bogus; &#x41;&#66;&#0; < 3", true,
                                 "1 &amp; 2 &lt; &amp;bogus; AB&amp;#0; &lt; 3"}));

// The expected rates follow 3^(n/10): -10 gives 33%, 5 gives 173%. Nested relative speeds add up
// and stop at 10, so 5 + 9 gives 300%. The pitches follow 2^(n/20), 141% for 10. A volume of 150
// is held at 100, which needs no element, and a silence is cut to 60000 ms or dropped if
// unreadable. An empty rate tag acts until the element around it closes. A change of state closes
// the open elements and opens those still in force, so the output stays well nested.
INSTANTIATE_TEST_SUITE_P(
    StateTags, SpeechMarkups,
    ::testing::Values(
        MarkupCase{u"a<silence msec=\"1000\"/>b", true, "a<break time=\"1000ms\"/>b"},
        MarkupCase{u"<silence msec=\"99999999999\"/><silence msec=\"x\"/>", true, "<break time=\"60000ms\"/>"},
        MarkupCase{u"<rate absspeed=\"-10\">a</rate>b", true, "<prosody rate=\"33%\">a</prosody>b"},
        MarkupCase{u"<rate speed=\"5\"><rate speed=\"9\">a</rate>b</rate>", true,
                   "<prosody rate=\"300%\">a</prosody><prosody rate=\"173%\">b</prosody>"},
        MarkupCase{u"<rate absspeed=\"5\">a<rate absspeed=\"0\"/>b</rate>c", true,
                   "<prosody rate=\"173%\">a</prosody>bc"},
        MarkupCase{u"<volume level=\"10\">a</volume><volume level=\"150\">b</volume><volume level=\"-5\"/>c", true,
                   "<prosody volume=\"10%\">a</prosody>b<prosody volume=\"0%\">c</prosody>"},
        MarkupCase{u"<pitch absmiddle=\"10\">a</pitch><PITCH MIDDLE=\"-10\">b</PITCH>", true,
                   "<prosody pitch=\"141%\">a</prosody><prosody pitch=\"71%\">b</prosody>"},
        MarkupCase{u"<emph>a</emph><emph/>b<spell>c_d</spell>", true,
                   "<emphasis>a</emphasis>b<say-as interpret-as=\"characters\">c</say-as><break "
                   "time=\"200ms\"/><say-as interpret-as=\"characters\">d</say-as>"},
        // Each tag closes its own kind, however the caller nests them.
        MarkupCase{u"<emph><volume level=\"50\">a</emph>b</volume>c", true,
                   "<prosody volume=\"50%\"><emphasis>a</emphasis></prosody><prosody volume=\"50%\">b</prosody>c"},
        MarkupCase{u"<rate absspeed='-10'><volume level=\"50\"><spell>a&lt;</spell></volume></rate>", true,
                   "<prosody rate=\"33%\" volume=\"50%\"><say-as interpret-as=\"characters\">a&lt;</say-as>"
                   "</prosody>"}));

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

// Japanese letters win even in a mixed text. Plain Latin letters give 1033 whatever the default,
// as "z" with 1031 shows. An accented letter alone, digits or an empty text say too little, and
// the default stands.
INSTANTIATE_TEST_SUITE_P(Texts, ChosenLanguages,
                         ::testing::Values(LanguageCase{u"Hello, world!", 1041, 1033},
                                           LanguageCase{u"Hello こんにちは", 1041, 1041},
                                           LanguageCase{u"é", 1036, 1036}, LanguageCase{u"12:30", 1041, 1041},
                                           LanguageCase{u"", 1041, 1041}, LanguageCase{u"z", 1031, 1033}));

// The number is written without prefix or padding: 1041 is 0x411. The last case has hexadecimal
// letters, which would show a wrong case.
TEST(SpeechLanguage, AttributesNameTheLcidInLowercaseHexadecimal)
{
    EXPECT_EQ(LanguageAttributes(1041), "Language = 411");
    EXPECT_EQ(LanguageAttributes(1033), "Language = 409");
    EXPECT_EQ(LanguageAttributes(0x2C0A), "Language = 2c0a");
}

} // namespace

} // namespace sorv::test

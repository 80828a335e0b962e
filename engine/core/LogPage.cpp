/*
 * Builds the log page's HTML in pieces for a writer to put out in order: Header opens the
 * document, Paragraph and ImageParagraph make one entry each, and Footer adds the credits and
 * closes it. DebuggerTag and PassesFilter serve the same levels outside the markup. Openings and
 * Tags are indexed by the level's number, so a level must satisfy IsValidLevel before it is used
 * with them.
 */
#include "engine/core/LogPage.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/LogCredits.hpp"

namespace sorv::LogPage {

namespace {

// Must follow the order of LogLevel: Warning is 2 and picks the third entry. A new level needs an
// entry here and in Tags, a style rule and a higher limit in IsValidLevel.
constexpr StringView Openings[] = {
    u"<p class=\"error\">", u"<p class=\"fail\">", u"<p class=\"warning\">", u"<p class=\"script\">",
    u"<p class=\"app\">",   u"<p class=\"info\">", u"<p class=\"debug\">",
};

constexpr StringView Tags[] = {u"[error]", u"[fail]", u"[warning]", u"[script]", u"[app]", u"[info]", u"[debug]"};

constexpr StringView StyleSheet =
    u"body { background-color: #18202A; font-family: 'Segoe UI', 'メイリオ', 'Meiryo', 'ヒラギノ角ゴ Pro W3', "
    u"'Hiragino Kaku Gothic Pro', 'Osaka', 'ＭＳ Ｐゴシック', 'MS PGothic', 'Arial', sans-serif; }\n"
    u"h2 { color: #FFEEDD; text-align: center; }\n"
    u"p { margin: 0px 12% 0px; padding: 5px 20px 5px; font-size: 14px; }\n"
    u"p.error { background: #F03000; color: #000011; }\n"
    u"p.fail { background: #E08000; color: #001122; }\n"
    u"p.warning { background: #D0D020; color: #001133; }\n"
    u"p.script { background: #106060; color: #FFEEFF; }\n"
    u"p.app { background: #202A2A; color: #FFEEDD; }\n"
    u"p.info { background: #000A0A; color: #FFEEDD; }\n"
    u"p.debug { background: #001F2F; color: #FFEEDD; }\n"
    u"p.c0 { color: #FFEEDD; text-align: center; font-size: 20px; }\n"
    u"p.c1 { color: #FFEEDD; text-align: center; font-size: 12px; }\n"
    u"p.c2 { color: #AA9988; text-align: center; font-size: 9px; }\n";

// Each credit: its title (c0), its rights holders (c1), its licence (c2,
// paragraphs apart by line breaks), then a break; all text escaped.
String CreditsText()
{
    const auto paragraph = [](StringView cssClass, const String& content)
    { return u"<p class=\"" + String(cssClass) + u"\">" + content + u"</p>\n"; };
    String text = u"<br>\n";
    for (const LogCredits::Credit& credit : LogCredits::All())
    {
        text += paragraph(u"c0", String(credit.title).xmlEscaped());
        for (const StringView holder : credit.holders)
        {
            text += paragraph(u"c1", String(holder).xmlEscaped());
        }
        if (!credit.licence.empty())
        {
            String licence;
            for (const StringView part : credit.licence)
            {
                // Each part is escaped by itself, since escaping the joined text would turn the
                // line breaks between parts into visible characters.
                licence += (licence.isEmpty() ? u"" : u"<br>") + String(part).xmlEscaped();
            }
            text += paragraph(u"c2", licence);
        }
        text += u"<br>\n";
    }
    // Closes the body and html elements that Header left open.
    return text + u"</body>\n</html>";
}

std::size_t IndexOf(LogLevel level)
{
    return static_cast<std::size_t>(level);
}

} // namespace

String Header(StringView title)
{
    const String escaped = String(title).xmlEscaped();
    String header = u"<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\" />\n<title>";
    header += escaped;
    header += u" Log</title>\n<style>\n";
    header += StyleSheet;
    header += u"</style>\n</head>\n<body>\n<h2>";
    header += escaped;
    header += u" Log</h2>\n";
    return header;
}

String Paragraph(LogLevel level, StringView text)
{
    String paragraph(Openings[IndexOf(level)]);
    paragraph += String(text).xmlEscaped();
    paragraph += u"</p>\n";
    return paragraph;
}

// Only the text is escaped. The type and the Base64 go into the attribute as they stand, so they
// must contain no quotes or markup; standard Base64 has none.
String ImageParagraph(LogLevel level, StringView type, StringView base64, int32 width, int32 height, StringView text)
{
    String paragraph(Openings[IndexOf(level)]);
    paragraph += u"<img src=\"data:image/";
    paragraph += type;
    paragraph += u";base64,";
    paragraph += base64;
    paragraph += u"\" width=\"";
    paragraph += Format(width);
    paragraph += u"\" height=\"";
    paragraph += Format(height);
    paragraph += u"\">";
    paragraph += String(text).xmlEscaped();
    paragraph += u"</p>\n";
    return paragraph;
}

StringView Footer()
{
    // Built once and kept for the rest of the run, so the returned view stays valid.
    static const String footer = CreditsText();
    return footer;
}

StringView DebuggerTag(LogLevel level)
{
    return Tags[IndexOf(level)];
}

bool PassesFilter(int32 outputLevel, LogLevel level)
{
    const int32 value = static_cast<int32>(level);
    switch (outputLevel)
    {
    // Lets Error to Script (0 to 3) through and holds back App (4) and above.
    case 0:
        return value < 4;
    // Holds back Debug (6) alone.
    case 1:
        return value < 6;
    default:
        return true;
    }
}

// Guards the table lookups against a number cast to LogLevel from outside 0 to 6.
bool IsValidLevel(LogLevel level)
{
    const int32 value = static_cast<int32>(level);
    return value >= 0 && value <= 6;
}

} // namespace sorv::LogPage

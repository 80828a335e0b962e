#include "engine/core/LogPage.hpp"

#include "engine/core/Format.hpp"

namespace sorv::LogPage {

namespace {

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

// The engine and the libraries the program carries.
constexpr StringView Credits =
    u"<br>\n"
    u"<p class=\"c0\">Sorvant Engine</p>\n"
    u"<p class=\"c1\">Copyright (c) the Sorvant developers</p>\n"
    u"<br>\n"
    u"<p class=\"c0\">{fmt}</p>\n"
    u"<p class=\"c1\">Copyright (c) 2012 - present, Victor Zverovich and {fmt} contributors</p>\n"
    u"<p class=\"c2\">Permission is hereby granted, free of charge, to any person obtaining a copy of this software "
    u"and associated documentation files (the \"Software\"), to deal in the Software without restriction, including "
    u"without limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell copies "
    u"of the Software, and to permit persons to whom the Software is furnished to do so, subject to the following "
    u"conditions:<br>The above copyright notice and this permission notice shall be included in all copies or "
    u"substantial portions of the Software.<br>THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, "
    u"EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR "
    u"PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, "
    u"DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN "
    u"CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.</p>\n"
    u"<br>\n"
    u"<p class=\"c0\">GTK</p>\n"
    u"<p class=\"c1\">Copyright (c) the GTK Team and others</p>\n"
    u"<p class=\"c2\">GTK is free software; you can redistribute it and/or modify it under the terms of the GNU "
    u"Lesser General Public License as published by the Free Software Foundation; either version 2.1 of the "
    u"License, or (at your option) any later version.</p>\n"
    u"<br>\n"
    u"</body>\n"
    u"</html>";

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
    return Credits;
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
    case 0:
        return value < 4;
    case 1:
        return value < 6;
    default:
        return true;
    }
}

bool IsValidLevel(LogLevel level)
{
    const int32 value = static_cast<int32>(level);
    return value >= 0 && value <= 6;
}

} // namespace sorv::LogPage

#include "engine/core/CLogger.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/LogPage.hpp"
#include "engine/core/SettingValue.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/core/TextReader.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sorv {

namespace {

// Levels outside Error..Debug are written as Debug rather than read past
// the level tables.
LogLevel ValidLevel(LogLevel level)
{
    return LogPage::IsValidLevel(level) ? level : LogLevel::Debug;
}

void CopyToDebugger(LogLevel level, const String& text)
{
    const std::string line = ToUTF8(LogPage::DebuggerTag(level)) + ToUTF8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

CLogger::~CLogger()
{
    m_ready = false;
    std::lock_guard lock(m_mutex);
    if (m_opened)
    {
        // The log is where failures are told: a page that lost bytes has
        // nowhere to say so (each entry went to standard error as well).
        m_writer.write(LogPage::Footer());
        static_cast<void>(m_writer.close());
    }
}

bool CLogger::init()
{
    if (ISorvantConfig* config = SorvantEngine::GetConfig())
    {
        config->registerKey(u"Logger.MaxImageSize", u"256", UnsignedSettingInRange(1, 8192, m_maxImageSize));
        config->registerKey(u"Logger.ImageQuality", u"75", UnsignedSettingInRange(0, 100, m_imageQuality));
        config->registerKey(u"Logger.OutputLevel", u"1", UnsignedSettingInRange(0, 2, m_outputLevel));
        config->registerKey(u"Logger.bAsciiArt", u"true", BoolSetting(m_asciiArt));
    }

    const String title = FileSystem::BaseName(FileSystem::ExecutablePath());
    openPage(title);
    writePiece(LogPage::Header(title));

    TextReader table(m_messageTablePath);
    if (!table.isOpened())
    {
        writeRaw(u"<p class=\"error\">Log messages not found</p>");
        return false;
    }
    m_table.reserve(8192);
    String line;
    while (table.readLine(line))
    {
        m_table.addLine(line);
    }
    m_table.finish();
    m_ready = true;
    return true;
}

void CLogger::openPage(const String& title)
{
    const String firstName = title + u"_log.html";
    m_pageClaim = LogFileClaim::Take(title);
    const String& pageName = m_pageClaim.name();
    if (pageName.isEmpty())
    {
        CopyToDebugger(LogLevel::Fail,
                       FormatWith(u"ログファイル {} とその番号付きの名前はすべて別の実行が使っています。"
                                  u"ログは標準エラー出力にのみ書かれます。",
                                  firstName));
        return;
    }
    if (m_pageClaim.displaced())
    {
        CopyToDebugger(LogLevel::Warning,
                       FormatWith(u"ログファイル {} は別の実行が使っています。この実行のログは {} に書かれます。",
                                  firstName, pageName));
    }
    {
        std::lock_guard lock(m_mutex);
        m_opened = m_writer.open(pageName, OpenMode::Trunc, TextEncoding::UTF8, true);
    }
    if (!m_opened)
    {
        // The copy on standard error is then all there is of the log: say
        // there once why the page is missing.
        const int reason = errno;
        CopyToDebugger(LogLevel::Fail,
                       FormatWith(u"ログファイル {} を作成できません ({})。ログは標準エラー出力にのみ書かれます。",
                                  pageName, FromUTF8(std::strerror(reason))));
    }
}

void CLogger::write(LogLevel level, const String& text)
{
    if (!m_ready)
    {
        return;
    }
    level = ValidLevel(level);
    if (!LogPage::PassesFilter(m_outputLevel, level))
    {
        return;
    }
    CopyToDebugger(level, text);
    writePiece(LogPage::Paragraph(level, text));
}

void CLogger::writeRaw(const String& line)
{
    std::lock_guard lock(m_mutex);
    if (m_opened)
    {
        // As at the close: a lost line has no log left to go to.
        m_writer.writeln(line);
        static_cast<void>(m_writer.flush());
    }
}

void CLogger::writeImage(LogLevel level, const Image& image, const String& text)
{
    if (!m_ready)
    {
        return;
    }
    level = ValidLevel(level);
    if (!LogPage::PassesFilter(m_outputLevel, level))
    {
        return;
    }
    if (!m_imageRenderer)
    {
        write(level, text);
        return;
    }
    // Rendering and encoding happen before the page's mutex is taken.
    const LogImageEntry entry = m_imageRenderer(image, m_maxImageSize, m_imageQuality, m_asciiArt);
    CopyToDebugger(level, text + entry.asciiArt);
    if (!entry.hasImage)
    {
        return;
    }
    // A thumbnail that could not be encoded still leaves its text.
    writePiece(entry.base64.isEmpty()
                   ? LogPage::Paragraph(level, text)
                   : LogPage::ImageParagraph(level, entry.type, entry.base64, entry.width, entry.height, text));
}

bool CLogger::firstTimeFor(uint32 id)
{
    std::lock_guard lock(m_mutex);
    return m_onceIds.insert(id).second;
}

void CLogger::writeOnce(LogLevel level, const String& text, uint32 id)
{
    if (firstTimeFor(id))
    {
        write(level, text);
    }
}

void CLogger::writeImageOnce(LogLevel level, const Image& image, const String& text, uint32 id)
{
    if (firstTimeFor(id))
    {
        writeImage(level, image, text);
    }
}

void CLogger::writePiece(StringView piece)
{
    std::lock_guard lock(m_mutex);
    if (m_opened)
    {
        // As at the close: a lost piece has no log left to go to.
        m_writer.write(piece);
        static_cast<void>(m_writer.flush());
    }
}

} // namespace sorv

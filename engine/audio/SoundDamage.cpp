#include "engine/audio/SoundDamage.hpp"

#include "engine/core/Logger.hpp"

#include <cstdio>

namespace sorv {

namespace {

String Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return FromUTF8(text);
}

} // namespace

void ReportSoundDamage(const String& file, const SoundDamage& damage)
{
    const String declared =
        damage.declaredSeconds.hasValue() ? Seconds(damage.declaredSeconds.value()) + u" 秒" : String(u"不明");
    const String subject =
        file.isEmpty() ? String(u"音声データの一部が壊れています") : u"音声ファイルの一部が壊れています: " + file;
    Logger::Write(LogLevel::Warning, subject + u" (" + damage.what + u"; " + Seconds(damage.decodedSeconds) +
                                         u" 秒をデコード / ヘッダーの長さ " + declared + u")");
}

} // namespace sorv

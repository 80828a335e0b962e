/*
 * Turns a lossy decode into seconds and text, and writes them as a single log line.
 * NoteSoundDamage stores the loss in a SoundDamage, which ReportSoundDamage formats; DamageText
 * and SkippedStretches build wording, and the Ogg check looks for a file cut short.
 */
#include "engine/audio/SoundDamage.hpp"

#include "engine/core/Logger.hpp"
#include "platform/media/OggPageEnd.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

void NoteSoundDamage(SoundDamage* damage, String what, uint64 frames, int64 declared, uint32 rate)
{
    // A null damage means the caller wants no record, and a rate of 0 would divide by zero below.
    // 66150 frames at 44100 give 1.5 seconds.
    if (!damage || rate == 0)
    {
        return;
    }
    damage->what = std::move(what);
    damage->decodedSeconds = static_cast<double>(frames) / rate;
    if (declared >= 0)
    {
        damage->declaredSeconds = static_cast<double>(declared) / rate;
    }
}

String DamageText(std::initializer_list<std::pair<bool, String>> parts)
{
    String text;
    for (const auto& [applies, part] : parts)
    {
        if (applies)
        {
            // The comma goes in only once something is there: "a" applying, "b" not and "c"
            // applying give "a, c".
            text += (text.isEmpty() ? String() : String(u", ")) + part;
        }
    }
    return text;
}

String SkippedStretches(unsigned count)
{
    return FromUTF8(std::to_string(count)) +
           (count == 1 ? String(u" damaged stretch is skipped") : String(u" damaged stretches are skipped"));
}

bool EndsOnAWholeOggPage(const IReader& reader)
{
    const int64 size = reader.size();
    // The largest page's length is enough to hold the last page whole. An empty reader gives a
    // tail of 0 and the answer false, as does a short read.
    const int64 tail = std::min<int64>(size, static_cast<int64>(platform::media::OggLargestPage));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<int64>(0, tail)));
    return tail > 0 && reader.lookahead(bytes.data(), size - tail, tail) == tail &&
           platform::media::EndsOnAWholeOggPage(bytes.data(), bytes.size());
}

} // namespace sorv

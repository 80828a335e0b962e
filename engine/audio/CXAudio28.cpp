#include "engine/audio/CXAudio28.hpp"

#include "engine/core/Logger.hpp"

namespace sorv {

bool XAudio28::StartEngine(CXAudio<XAudio28>& sound)
{
    // Our mixer is linked in: no library is loaded, and its engine entry
    // always exists. The optional entries are reported as the library's.
    if (!sound.platform().hasReverb)
    {
        Logger::Write(LogLevel::Warning, u"CreateAudioReverb のロードに失敗しました。");
    }
    if (!sound.platform().has3DInitialize)
    {
        Logger::Write(LogLevel::Warning, u"X3DAudioInitialize のロードに失敗しました。");
    }
    if (!sound.createEngine())
    {
        Logger::Write(LogLevel::Fail, u"XAudio2 の初期化に失敗しました。");
        return false;
    }
    if (!sound.createMasteringVoice())
    {
        Logger::Write(LogLevel::Fail,
                      u"XAudio2: マスターボイスの作成に失敗しました。サウンドデバイスが有効か確認してください。");
        return false;
    }
    if (sound.platform().has3DInitialize && !sound.initialize3D())
    {
        Logger::Write(LogLevel::Warning, u"XAudio2: 3D オーディオの初期化に失敗しました。");
    }
    return true;
}

} // namespace sorv

/*
 * Starts the sound component in order: engine, mastering voice, then the reverb, 3D and device
 * checks. Only the first two can fail the start; the rest are logged and it goes on.
 */
#include "engine/audio/CXAudio27.hpp"

#include "engine/core/Logger.hpp"
#include "engine/core/System.hpp"

namespace sorv {

namespace {

// The log line is written before the box is shown, and the result of opening the address is
// ignored.
void ReportMissingRuntime(const AlertBox& alert)
{
    const String text =
        u"XAudio2 の初期化に失敗しました。最新の DirectX ランタイムをインストールすることで解決する場合があります。";
    Logger::Write(LogLevel::Fail, text);
    alert(u"初期化エラー", text);
    (void)System::OpenURL(XAudio27::DownloadAddress);
}

} // namespace

bool XAudio27::StartEngine(CXAudio<XAudio27>& sound)
{
    if (!sound.createEngine())
    {
        ReportMissingRuntime([&sound](const String& caption, const String& text) { sound.alert(caption, text); });
        return false;
    }
    // Unlike a missing engine, this failure is only logged, without a box.
    if (!sound.createMasteringVoice())
    {
        Logger::Write(LogLevel::Fail,
                      u"XAudio2: マスターボイスの作成に失敗しました。サウンドデバイスが有効か確認してください。");
        return false;
    }
    if (!sound.platform().hasReverb)
    {
        Logger::Write(LogLevel::Warning, u"XAudio2: APO の初期化に失敗しました。");
    }
    // The same flag is tested again below, where it decides whether initialize3D() is called.
    if (!sound.platform().has3DInitialize)
    {
        Logger::Write(LogLevel::Warning, u"X3DAudioInitialize のロードに失敗しました。");
    }
    // Without a device the sound goes on into the null sink, silent.
    if (sound.outputDeviceName().isEmpty())
    {
        Logger::Write(LogLevel::Fail, u"XAudio2: オーディオデバイス情報の取得に失敗しました。");
    }
    else
    {
        Logger::Write(LogLevel::Info, u"サウンドデバイス: " + sound.outputDeviceName());
    }
    if (sound.platform().has3DInitialize)
    {
        // This version neither reports nor stops on a failure: 3D is then off.
        static_cast<void>(sound.initialize3D());
    }
    return true;
}

} // namespace sorv

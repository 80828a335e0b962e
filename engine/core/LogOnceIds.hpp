#pragma once
// The one list of ids for log lines written once per run
// (Logger::WriteOnce). Each id belongs to exactly one message.

#include "engine/core/Types.hpp"

namespace sorv::LogOnceId {

// "ウィンドウを最大化するには、…" (a maximise of a window that cannot be).
inline constexpr uint32 WindowMaximizeRefused = 0;
// "頂点シェーダの作成に失敗しました。" (a vertex shader the device refuses).
inline constexpr uint32 VertexShaderObjectFailed = 1;
// "ピクセルシェーダの作成に失敗しました。" (a pixel shader the device refuses).
inline constexpr uint32 PixelShaderObjectFailed = 2;
// "2D Renderer: 頂点の数を超えるインデックスを含む描画は行いません。" (a polygon
// or vertex list whose indices name vertices it does not have).
inline constexpr uint32 Renderer2DIndexOutOfRange = 3;

// The asset registry: a missing group or name, once per kind of call.
// "登録されていないアセットグループ {group} のアセットを取得しようとしました。"
inline constexpr uint32 AssetGetGroupMissing = 100;
// "登録されていない {group} アセット \"{name}\" を取得しようとしました。"
inline constexpr uint32 AssetGetNameMissing = 101;
// "登録されていないアセットグループ {group} のアセットをプリロードしようとしました。"
// from preload, preloadByTag and preloadAll, each under its own id.
inline constexpr uint32 AssetPreloadGroupMissing = 102;
inline constexpr uint32 AssetPreloadByTagGroupMissing = 103;
inline constexpr uint32 AssetPreloadAllGroupMissing = 104;
// "登録されていない {group} アセット \"{name}\" をプリロードしようとしました。"
inline constexpr uint32 AssetPreloadNameMissing = 105;
// "登録されていないアセットグループ {group} のアセットをリリースしようとしました。"
// from release, releaseByTag and releaseAll, each under its own id.
inline constexpr uint32 AssetReleaseGroupMissing = 106;
inline constexpr uint32 AssetReleaseByTagGroupMissing = 107;
inline constexpr uint32 AssetReleaseAllGroupMissing = 108;
// "登録されていない {group} アセット \"{name}\" をリリースしようとしました。"
inline constexpr uint32 AssetReleaseNameMissing = 109;
// The add-ons: "アドオン: {name} は既に登録されています。",
// "アドオン: {name} の初期化に失敗しました。", "アドオン: {name} の処理に失敗しました。".
inline constexpr uint32 AddonAlreadyRegistered = 110;
inline constexpr uint32 AddonInitFailed = 111;
inline constexpr uint32 AddonUpdateFailed = 112;

// The sound component's lines: 50 to 69.
// "OnVoiceError" (the mixer refused a buffer that a sound's stream handed it).
inline constexpr uint32 SoundVoiceError = 50;

// The MIDI component's lines: 70 to 79.
// "使用できる MIDI 出力デバイスがありません。" (no sequencer, or no port to play into).
inline constexpr uint32 MidiNoOutputDevice = 70;

// The speech component's lines: 80 to 89.
// "音声合成ライブラリ {soname} を読み込めないため、読み上げは行いません。"
inline constexpr uint32 SpeechLibraryMissing = 80;

} // namespace sorv::LogOnceId

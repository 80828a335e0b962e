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

// The sound component's lines: 50 to 69.
// "OnVoiceError" (the mixer refused a buffer that a sound's stream handed it).
inline constexpr uint32 SoundVoiceError = 50;

} // namespace sorv::LogOnceId

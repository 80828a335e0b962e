#pragma once
// The media player: one video file at a time, drawn by the engine into a
// region of its window while it plays.

#include "engine/core/FilePath.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/media/CPlayer.hpp"
#include "engine/media/PlayerEvent.hpp"

namespace sorv {

class ISorvantMediaPlayer : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    // AVI, MP4, WMV and MOV files; replaces the player there was.
    [[nodiscard]] virtual bool open(const FilePath& path) = 0;
    [[nodiscard]] virtual bool play(const Rect& region) = 0;
    // At the video's own size at the window's top left.
    [[nodiscard]] virtual bool play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setVolume(double volume) = 0;
    virtual double getVolume() = 0;
    virtual bool hasVideo() = 0;
    virtual bool hasAudio() = 0;
    virtual double duration() = 0;
    virtual double position() = 0;
    virtual Point videoSize() = 0;
    virtual bool getFrame(Image& image) = 0;
    // Each frame, on the application thread; cheap without a player.
    virtual bool update() = 0;
    // The frame shown goes to the screen again, copied afresh, in the next
    // frame the engine draws it; nothing without a video.
    virtual void repaint() = 0;
    // On the UI thread.
    virtual void onPlayerEvent(const PlayerEvent& event) = 0;
    // Started, paused or closing: the engine then draws the video itself.
    virtual bool isPlaying() = 0;
    // The frame to draw; no image without one.
    virtual PresentedVideo videoFrame() = 0;
};

} // namespace sorv

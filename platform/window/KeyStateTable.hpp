#pragma once
// The state of the 256 virtual keys (keyboard and mouse buttons), written on
// the UI thread as key and button events arrive and read by the application
// thread's input step. Each entry is atomic, so a reader sees every key
// either before or after an event, never torn; a reader that sees a change
// also sees what the UI thread published before it (the cursor where a
// button went down).
//
// Besides whether a key is down now, each key counts its presses, so a press
// and release that both fall between two frames still reach the frames: the
// frame step shows every press for at least one frame and every release
// between two presses for at least one frame.

#include <array>
#include <atomic>
#include <cstdint>

namespace sorv::platform::window {

class KeyStateTable
{
public:
    // The byte layout of a copied table: bit 7 is "down".
    static constexpr std::uint8_t DownBit = 0x80;

    // A side code (left or right Shift, Control, Alt) also keeps its generic
    // code in step: the generic key is down while either side is. A press of
    // a key already down (the system's repeat) is no new press.
    void press(std::uint8_t virtualKey);
    void release(std::uint8_t virtualKey);
    // Focus went elsewhere: the keys and buttons released there never reach
    // us, so every one reads as up from now on.
    void releaseAll();

    bool isDown(std::uint8_t virtualKey) const;

    // The application thread's step, once a frame: one byte per key, DownBit
    // set for the keys this frame sees as down. A key pressed since the last step reads as down even when it
    // is up again by now (its release shows in the next step); a key seen
    // down that went up and down again since reads as up once, so the new
    // press is its own.
    void stepFrame(std::array<std::uint8_t, 256>& bytes);
    // A frame that saw no keys (the window had no focus): the presses so far
    // are spent and the next step starts from all keys up.
    void skipFrame();

private:
    void set(std::uint8_t virtualKey, bool down);

    // UI thread: written; any thread: read.
    std::array<std::atomic<std::uint8_t>, 256> m_down{};
    std::array<std::atomic<std::uint32_t>, 256> m_presses{};
    // The frame step's own, on the application thread only.
    std::array<std::uint32_t, 256> m_pressesSeen{};
    std::array<std::uint8_t, 256> m_lastFrame{};
};

} // namespace sorv::platform::window

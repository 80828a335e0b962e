#pragma once
// The state of the 256 virtual keys (keyboard and mouse buttons), written on
// the UI thread as key and button events arrive and read by the application
// thread's input step. Each entry is an atomic byte, so a reader sees every
// key either before or after an event, never torn; a reader that sees a
// change also sees what the UI thread published before it (the cursor where
// a button went down).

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
    // code in step: the generic key is down while either side is.
    void press(std::uint8_t virtualKey);
    void release(std::uint8_t virtualKey);
    // Focus went elsewhere: the keys and buttons released there never reach
    // us, so every one reads as up from now on.
    void releaseAll();

    bool isDown(std::uint8_t virtualKey) const;
    // The whole table, one byte per key with DownBit set for keys that are down.
    void copyTo(std::array<std::uint8_t, 256>& bytes) const;

private:
    void set(std::uint8_t virtualKey, bool down);

    std::array<std::atomic<std::uint8_t>, 256> m_down{};
};

} // namespace sorv::platform::window

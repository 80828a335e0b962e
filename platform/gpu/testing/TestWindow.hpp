#pragma once
// A small OpenGL window for tests of the graphics layer (the engine's
// window comes from the window layer). Needs a display; tests that use it
// carry the ctest label "display".

#include "platform/gpu/NativeWindow.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace sorv::platform::gpu::testing {

class TestWindow
{
public:
    TestWindow(int width, int height);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    // False when no window could be made (error() says why).
    bool ok() const { return m_window != nullptr; }
    const std::string& error() const { return m_error; }
    NativeWindow native() const { return NativeWindow{m_window}; }

    // What the display shows in the window: RGBA, top row first.
    std::vector<std::uint8_t> readShownPixels(int& width, int& height) const;

private:
    void* m_window = nullptr;
    std::string m_error;
};

} // namespace sorv::platform::gpu::testing

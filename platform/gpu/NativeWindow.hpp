#pragma once
// The window a swap chain presents to and a device's context is made on,
// as the window layer hands it over (an SDL window there). Opaque here so
// that callers need no windowing headers.

namespace sorv::platform::gpu {

struct NativeWindow
{
    void* handle = nullptr;

    explicit operator bool() const { return handle != nullptr; }
    friend bool operator==(const NativeWindow&, const NativeWindow&) = default;
};

} // namespace sorv::platform::gpu

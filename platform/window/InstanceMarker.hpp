#pragma once
// Tells whether another process of the same executable already shows its
// window: each window holds a marker named after the executable's path
// (an abstract local socket, which goes with its process however it ends).

namespace sorv::platform::window {

class InstanceMarker
{
public:
    InstanceMarker() = default;
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker&) = delete;
    InstanceMarker& operator=(const InstanceMarker&) = delete;

    // Takes the marker; false when another window of this executable has it.
    [[nodiscard]] bool claim();

private:
    int m_socket = -1;
};

} // namespace sorv::platform::window

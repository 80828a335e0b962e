#pragma once
// An X server of the test's own (Xvfb), for tests that change what every
// client of a display sees, such as the screen's mode: never a shared or a
// real screen. Xvfb picks a free display number and reports it (-displayfd);
// the server is ended and reaped with the object.

#include <string>
#include <sys/types.h>

namespace sorv::platform::window::testing {

class OwnXServer
{
public:
    // Starts Xvfb with one screen of this size and waits until it reports
    // its display.
    OwnXServer(int width, int height);
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // ":N", or empty when the server did not start (error() says why).
    const std::string& display() const { return m_display; }
    const std::string& error() const { return m_error; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

} // namespace sorv::platform::window::testing

/*
 * Finds out whether a window of this executable is already up by binding a local socket to a name
 * made from the user id and a hash of the executable's path. The bind itself is the test: nothing
 * listens or connects.
 */
#include "platform/window/InstanceMarker.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace sorv::platform::window {

namespace {

// FNV-1a: a stable name for any length of path.
std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    // Unsigned, so that bytes from 0x80 up are not sign-extended into the hash.
    for (const unsigned char c : text)
    {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

std::string MarkerName()
{
    std::error_code error;
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
    // The longest name has 42 characters: 15 of prefix, 10 of user id, a dash and 16 hex digits.
    char name[64];
    std::snprintf(name, sizeof name, "sorvant-window-%u-%016llx", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(Fnv1a(executable)));
    return name;
}

} // namespace

InstanceMarker::~InstanceMarker()
{
    if (m_socket >= 0)
    {
        close(m_socket);
    }
}

bool InstanceMarker::claim()
{
    // A second bind would collide with our own marker and report it as another window's.
    if (m_socket >= 0)
    {
        return true;
    }
    // Close-on-exec keeps a launched program from inheriting the socket and holding the name after
    // we end.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        // Without a marker nothing can be told; assume we are alone.
        return true;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = MarkerName();
    // The leading NUL puts the name in the abstract namespace.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // Abstract names are compared over their whole length, so the unused rest of sun_path must not
    // be counted.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0)
    {
        // Read before close, which may change errno.
        const bool taken = errno == EADDRINUSE;
        close(fd);
        return !taken;
    }
    m_socket = fd;
    return true;
}

} // namespace sorv::platform::window

/*
 * Looks up the real user in the password database and folds the machine id into one number.
 * MachineSerial() only reads the file; MachineIdSerial() does the checking and folding on plain
 * text, so it works without the file. Failures come back as an empty optional.
 */
#include "platform/system/Identity.hpp"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace sorv::platform {

namespace {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The first bytes of a small file; an id file is 33 bytes, so anything that
// needs more than the buffer is malformed anyway.
std::optional<std::string> ReadSmallFile(const char* path)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return std::nullopt;
    }
    char buffer[64];
    std::size_t size = 0;
    // A read may return less than was asked for, so reading goes on until the buffer is full or
    // nothing more comes.
    while (size < sizeof(buffer))
    {
        const ssize_t n = read(fd, buffer + size, sizeof(buffer) - size);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            break;
        }
        size += static_cast<std::size_t>(n);
    }
    close(fd);
    return std::string(buffer, size);
}

} // namespace

std::optional<UserAccount> CurrentUserAccount()
{
    const uid_t uid = getuid();
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it has no figure to suggest; 16384 bytes are then the start.
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    constexpr std::size_t largestBuffer = 1 << 20;
    // ERANGE means that the entry did not fit. From 16384 bytes, six doublings reach the limit of
    // 1 MiB, where the last attempt is made.
    while (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < largestBuffer)
    {
        buffer.resize(buffer.size() * 2);
    }
    if (!found || !found->pw_name || found->pw_name[0] == '\0')
    {
        return std::nullopt;
    }
    // pw_name points into the local buffer, so the name must be copied before returning.
    return UserAccount{static_cast<std::uint32_t>(uid), found->pw_name};
}

std::optional<std::uint32_t> MachineSerial()
{
    const std::optional<std::string> text = ReadSmallFile("/etc/machine-id");
    if (!text)
    {
        return std::nullopt;
    }
    return MachineIdSerial(*text);
}

std::optional<std::uint32_t> MachineIdSerial(std::string_view text)
{
    // Only one line feed is dropped; a second one leaves 33 characters, which the length check
    // refuses.
    if (!text.empty() && text.back() == '\n')
    {
        text.remove_suffix(1);
    }
    if (text.size() != 32)
    {
        return std::nullopt;
    }
    std::uint32_t serial = 0;
    for (std::size_t word = 0; word < 4; ++word)
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 8; ++i)
        {
            const int digit = HexDigitValue(text[word * 8 + i]);
            if (digit < 0)
            {
                return std::nullopt;
            }
            // The first digit ends up highest, and eight digits fill the 32 bits exactly:
            // "0000001f" gives 31.
            value = value << 4 | static_cast<std::uint32_t>(digit);
        }
        // Words of 1, 2, 4 and 8 fold to 15, while two equal words cancel out.
        serial ^= value;
    }
    return serial;
}

} // namespace sorv::platform

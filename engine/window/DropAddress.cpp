/*
 * Turns one dropped item into a path or a refusal. ReadDropItem passes an item without the "file:"
 * scheme through as it is; an address loses its scheme and host and is then percent-decoded. Both
 * routes end in the same NUL test, and every refusal leaves the path empty.
 */
#include "engine/window/DropAddress.hpp"

#include <optional>

namespace sorv {

namespace {

constexpr std::string_view Scheme = "file:";

// Folds only ASCII letters, so the result does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
        {
            return false;
        }
    }
    return true;
}

std::optional<int> HexValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// A '%' without two hex digits after it stands for itself.
std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // The bound needs both digits inside the text: "%41" has size 3, so at i = 0 the test is 2
        // < 3, while "%4" is copied as written.
        if (text[i] == '%' && i + 2 < text.size())
        {
            const std::optional<int> high = HexValue(text[i + 1]);
            const std::optional<int> low = HexValue(text[i + 2]);
            if (high && low)
            {
                // "%E3" gives 14 * 16 + 3 = 227, one raw byte; a multi-byte character is rebuilt
                // from successive escapes. Output is not scanned again, so "%2541" becomes "%41".
                decoded.push_back(static_cast<char>(*high * 16 + *low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(text[i]);
    }
    return decoded;
}

} // namespace

DroppedPath ReadDropItem(std::string_view item)
{
    DroppedPath dropped;
    if (!EqualsIgnoringCase(item.substr(0, Scheme.size()), Scheme))
    {
        // Not decoded: in a plain path a '%' is part of the file name.
        dropped.path = std::string(item);
    }
    else
    {
        std::string_view rest = item.substr(Scheme.size());
        if (rest.starts_with("//"))
        {
            // "file://host/path": the host ends at the path's first slash.
            rest.remove_prefix(2);
            const std::size_t slash = rest.find('/');
            const std::string_view host = rest.substr(0, slash);
            if (!host.empty() && !EqualsIgnoringCase(host, "localhost"))
            {
                dropped.refusal = DropRefusal::OtherHost;
                return dropped;
            }
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
        }
        dropped.path = PercentDecoded(rest);
        if (dropped.path.empty())
        {
            dropped.refusal = DropRefusal::NoPath;
            return dropped;
        }
    }
    // Has to follow the decoding, since "%00" becomes a NUL only there.
    if (dropped.path.find('\0') != std::string::npos)
    {
        dropped.path.clear();
        dropped.refusal = DropRefusal::NulInPath;
    }
    return dropped;
}

} // namespace sorv

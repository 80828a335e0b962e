#pragma once
// zbar, opened by its soname, reading QR symbols from a grey picture of one
// byte a pixel. The data comes back as the symbol's bytes (no conversion to
// text), the location as the four corners zbar reports: the symbol's
// top-left, bottom-left, bottom-right and top-right.

#include "platform/system/DynamicLibrary.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sorv::platform::qr {

struct ScannedCorner
{
    int x = 0;
    int y = 0;
};

struct ScannedSymbol
{
    std::string bytes;
    std::array<ScannedCorner, 4> corners{};
};

class QRScanner
{
public:
    // Opens the library and makes a scanner for QR symbols only;
    // isAvailable() tells whether all of it worked.
    explicit QRScanner(const std::string& soname);
    ~QRScanner();
    QRScanner(const QRScanner&) = delete;
    QRScanner& operator=(const QRScanner&) = delete;

    bool isAvailable() const { return m_scanner != nullptr; }

    // The symbols found, in zbar's order; none when unavailable.
    std::vector<ScannedSymbol> scan(const std::uint8_t* grey, int width, int height) const;

    struct Functions;

private:
    DynamicLibrary m_library;
    std::unique_ptr<Functions> m_functions;
    void* m_scanner = nullptr;
};

} // namespace sorv::platform::qr

#include "platform/qr/QRScanner.hpp"

namespace sorv::platform::qr {

namespace {

// zbar's numbers (zbar.h of 0.23).
constexpr int SymbolNone = 0;
constexpr int SymbolQRCode = 64;
constexpr int ConfigEnable = 0;
constexpr int ConfigBinary = 4;
constexpr unsigned long GreyFourCC = 'Y' | ('8' << 8) | ('0' << 16) | (static_cast<unsigned long>('0') << 24);

} // namespace

// The entry points used, declared here from the library's documented
// interface; the library's objects stay opaque.
struct QRScanner::Functions
{
    void* (*createScanner)() = nullptr;
    void (*destroyScanner)(void*) = nullptr;
    int (*setConfig)(void*, int, int, int) = nullptr;
    int (*scanImage)(void*, void*) = nullptr;
    void* (*createImage)() = nullptr;
    void (*destroyImage)(void*) = nullptr;
    void (*setFormat)(void*, unsigned long) = nullptr;
    void (*setSize)(void*, unsigned, unsigned) = nullptr;
    void (*setData)(void*, const void*, unsigned long, void (*)(void*)) = nullptr;
    const void* (*firstSymbol)(const void*) = nullptr;
    const void* (*nextSymbol)(const void*) = nullptr;
    const char* (*data)(const void*) = nullptr;
    unsigned (*dataLength)(const void*) = nullptr;
    unsigned (*locationSize)(const void*) = nullptr;
    int (*locationX)(const void*, unsigned) = nullptr;
    int (*locationY)(const void*, unsigned) = nullptr;
};

namespace {

bool ResolveScanner(const DynamicLibrary& l, QRScanner::Functions& f)
{
    return l.resolve("zbar_image_scanner_create", f.createScanner) &&
           l.resolve("zbar_image_scanner_destroy", f.destroyScanner) &&
           l.resolve("zbar_image_scanner_set_config", f.setConfig) && l.resolve("zbar_scan_image", f.scanImage) &&
           l.resolve("zbar_image_create", f.createImage) && l.resolve("zbar_image_destroy", f.destroyImage) &&
           l.resolve("zbar_image_set_format", f.setFormat) && l.resolve("zbar_image_set_size", f.setSize) &&
           l.resolve("zbar_image_set_data", f.setData) && l.resolve("zbar_image_first_symbol", f.firstSymbol) &&
           l.resolve("zbar_symbol_next", f.nextSymbol) && l.resolve("zbar_symbol_get_data", f.data) &&
           l.resolve("zbar_symbol_get_data_length", f.dataLength) &&
           l.resolve("zbar_symbol_get_loc_size", f.locationSize) && l.resolve("zbar_symbol_get_loc_x", f.locationX) &&
           l.resolve("zbar_symbol_get_loc_y", f.locationY);
}

} // namespace

QRScanner::QRScanner(const std::string& soname) : m_library(soname)
{
    auto functions = std::make_unique<Functions>();
    if (!m_library.isOpen() || !ResolveScanner(m_library, *functions))
    {
        return;
    }
    m_scanner = functions->createScanner();
    if (m_scanner == nullptr)
    {
        return;
    }
    // QR symbols only, their bytes as they are: converted to text, Shift_JIS
    // and UTF-8 data came back garbled.
    functions->setConfig(m_scanner, SymbolNone, ConfigEnable, 0);
    functions->setConfig(m_scanner, SymbolQRCode, ConfigEnable, 1);
    functions->setConfig(m_scanner, SymbolQRCode, ConfigBinary, 1);
    m_functions = std::move(functions);
}

QRScanner::~QRScanner()
{
    if (m_scanner != nullptr)
    {
        m_functions->destroyScanner(m_scanner);
    }
}

std::vector<ScannedSymbol> QRScanner::scan(const std::uint8_t* grey, int width, int height) const
{
    std::vector<ScannedSymbol> symbols;
    if (m_scanner == nullptr || grey == nullptr || width < 1 || height < 1)
    {
        return symbols;
    }
    const Functions& f = *m_functions;
    void* image = f.createImage();
    if (image == nullptr)
    {
        return symbols;
    }
    f.setFormat(image, GreyFourCC);
    f.setSize(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
    f.setData(image, grey, static_cast<unsigned long>(width) * static_cast<unsigned long>(height), nullptr);
    if (f.scanImage(m_scanner, image) > 0)
    {
        for (const void* symbol = f.firstSymbol(image); symbol != nullptr; symbol = f.nextSymbol(symbol))
        {
            ScannedSymbol scanned;
            scanned.bytes.assign(f.data(symbol), f.dataLength(symbol));
            const unsigned points = f.locationSize(symbol);
            for (unsigned i = 0; i < 4 && i < points; ++i)
            {
                scanned.corners[i] = {f.locationX(symbol, i), f.locationY(symbol, i)};
            }
            symbols.push_back(std::move(scanned));
        }
    }
    f.destroyImage(image);
    return symbols;
}

} // namespace sorv::platform::qr

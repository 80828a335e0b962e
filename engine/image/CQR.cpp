/*
 * Makes QR code images from text or bytes and reads a symbol back out of an image, using an
 * encoder and a scanner library that are each loaded on first need. The encoding calls and the
 * minimum-version queries share one path: both encode fully, and then either draw the modules or
 * keep just the version number. Reading turns the image into a grey picture with a margin, scans
 * it, and maps what was found back to image coordinates. When a library is unavailable, calls
 * return an empty result or false.
 */
#include "engine/image/CQR.hpp"

#include "engine/core/Logger.hpp"
#include "platform/qr/QREncoderLibrary.hpp"
#include "platform/qr/QRScanner.hpp"
#include "platform/qr/QRSymbolFacts.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace sorv {

namespace qr = platform::qr;

namespace {

// A white border around the picture read: the scanner finds no symbol that
// touches the picture's edge.
constexpr int32 ReadMarginPixels = 8;
constexpr std::string_view AlphanumericCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

// No version is passed on as 0, the same value minimumVersion() uses to let the encoder choose.
int VersionOrAuto(const Optional<int32>& version)
{
    return version.hasValue() ? version.value() : 0;
}

std::optional<qr::QRModules> EncodeQRText(const qr::QREncoderLibrary& encoder, const String& text, QRMode mode,
                                          QRErrorCorrection level, int version)
{
    // Empty text and text holding a NUL are refused in every mode, before any conversion.
    if (text.isEmpty() || std::find(text.begin(), text.end(), u'\0') != text.end())
    {
        return std::nullopt;
    }
    const int levelNumber = static_cast<int>(level);
    switch (mode)
    {
    case QRMode::Numeric:
    case QRMode::Alphanumeric:
    {
        const bool numeric = mode == QRMode::Numeric;
        std::string bytes;
        for (char16_t unit : text)
        {
            // Alphanumeric has no lower case, so "ab1" is encoded as "AB1". Numeric skips this
            // step and refuses letters below.
            if (!numeric && unit >= u'a' && unit <= u'z')
            {
                unit = static_cast<char16_t>(unit - u'a' + u'A');
            }
            const bool allowed =
                numeric ? (unit >= u'0' && unit <= u'9')
                        : (unit < 0x80 && AlphanumericCharacters.find(char(unit)) != std::string_view::npos);
            if (!allowed)
            {
                return std::nullopt;
            }
            bytes.push_back(static_cast<char>(unit));
        }
        return encoder.encodeSegment(bytes, version, levelNumber,
                                     numeric ? qr::EncodeMode::Numeric : qr::EncodeMode::Alphanumeric);
    }
    case QRMode::Byte:
        return encoder.encodeString(ToUTF8(text), version, levelNumber, qr::EncodeMode::Byte);
    case QRMode::Kanji:
        return encoder.encodeString(ToANSI(text), version, levelNumber, qr::EncodeMode::Kanji);
    case QRMode::Unsupported:
        break;
    }
    return std::nullopt;
}

// One pixel per module and no white border, so a symbol 21 modules wide gives a 21 x 21 image. The
// entries of dark are used directly as pixel indices and so must be in row order and number at
// most width * width.
Image ModulesImage(const std::optional<qr::QRModules>& modules)
{
    if (!modules || modules->width < 1)
    {
        return {};
    }
    const auto side = static_cast<uint32>(modules->width);
    Image image(side, side, Color(255, 255, 255, 255));
    for (std::size_t i = 0; i < modules->dark.size(); ++i)
    {
        if (modules->dark[i] != 0)
        {
            image.data()[i] = Color(0, 0, 0, 255);
        }
    }
    return image;
}

Optional<int32> VersionOf(const std::optional<qr::QRModules>& modules)
{
    return modules ? Optional<int32>(modules->version) : Optional<int32>();
}

// The image in grey, scaled by a whole factor (nearest), inside a white
// margin.
struct GreyPicture
{
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    // Scale and margin travel with the pixels because decode() needs both to map corners back.
    int32 scale = 1;
    int32 margin = 0;
};

GreyPicture ToGrey(const Image& image, int32 scale)
{
    GreyPicture grey;
    grey.scale = scale;
    // The margin grows with the scale, so it always equals 8 source pixels. An image of 100 x 50
    // at scale 2 gets a margin of 16 and becomes 232 x 132.
    grey.margin = ReadMarginPixels * scale;
    grey.width = static_cast<int32>(image.width()) * scale + 2 * grey.margin;
    grey.height = static_cast<int32>(image.height()) * scale + 2 * grey.margin;
    grey.pixels.assign(std::size_t(grey.width) * std::size_t(grey.height), 255);
    for (uint32 y = 0; y < image.height(); ++y)
    {
        const Color* row = image[y];
        for (uint32 x = 0; x < image.width(); ++x)
        {
            // Weighted brightness, truncated to a byte; alpha plays no part.
            const auto value = static_cast<uint8>(0.299 * row[x].r + 0.587 * row[x].g + 0.114 * row[x].b);
            // Each source pixel fills a square of scale x scale, written as one short run in each
            // of scale rows.
            for (int32 dy = 0; dy < scale; ++dy)
            {
                uint8* out = &grey.pixels[std::size_t(grey.margin + int32(y) * scale + dy) * std::size_t(grey.width) +
                                          std::size_t(grey.margin + int32(x) * scale)];
                std::fill(out, out + scale, value);
            }
        }
    }
    return grey;
}

// The mode is the number decode() gets from ReadQRSymbolFacts; any value not listed is read as
// UTF-8.
String TextOfPayload(const std::string& bytes, int32 mode)
{
    switch (mode)
    {
    case 0:
    case 1:
        return FromLatin1(bytes);
    case 3:
        return Widen(bytes);
    default:
        return FromUTF8(bytes);
    }
}

} // namespace

CQR::CQR(std::string encoderSoname, std::string decoderSoname)
    : m_encoderSoname(std::move(encoderSoname)), m_decoderSoname(std::move(decoderSoname))
{
}

CQR::~CQR() = default;

const qr::QREncoderLibrary* CQR::encoder()
{
    if (!m_encoderSettled)
    {
        // Set before the attempt, so a library that fails to load is neither tried nor logged a
        // second time.
        m_encoderSettled = true;
        m_encoder = std::make_unique<qr::QREncoderLibrary>(m_encoderSoname);
        if (!m_encoder->isLoaded())
        {
            Logger::Write(LogLevel::Error, FromUTF8(m_encoderSoname) + u" のロードに失敗しました。");
        }
    }
    // Loaded and available are separate tests: a library can load and still give null here. The
    // pointer stays owned by this object.
    return m_encoder->isAvailable() ? m_encoder.get() : nullptr;
}

const qr::QRScanner* CQR::scanner()
{
    if (!m_scannerSettled)
    {
        m_scannerSettled = true;
        m_scanner = std::make_unique<qr::QRScanner>(m_decoderSoname);
        // Unlike encoder(), this logs whenever the scanner is not available.
        if (!m_scanner->isAvailable())
        {
            Logger::Write(LogLevel::Error, FromUTF8(m_decoderSoname) + u" のロードに失敗しました。");
        }
    }
    return m_scanner->isAvailable() ? m_scanner.get() : nullptr;
}

Optional<int32> CQR::minimumVersion(const String& text, QRMode mode, QRErrorCorrection level)
{
    const qr::QREncoderLibrary* library = encoder();
    // Encodes the whole text with an automatic version and keeps the number chosen. Text that does
    // not suit the mode gives an empty result.
    return library ? VersionOf(EncodeQRText(*library, text, mode, level, 0)) : Optional<int32>();
}

Optional<int32> CQR::minimumVersionForData(const uint8* data, std::size_t size, QRErrorCorrection level)
{
    const qr::QREncoderLibrary* library = encoder();
    // The encoder takes the length as an int, so larger sizes are refused before the cast.
    if (!library || data == nullptr || size == 0 || size > std::size_t{INT32_MAX})
    {
        return {};
    }
    return VersionOf(library->encodeData(data, static_cast<int>(size), 0, static_cast<int>(level)));
}

Image CQR::encodeText(const String& text, QRMode mode, QRErrorCorrection level, const Optional<int32>& version)
{
    const qr::QREncoderLibrary* library = encoder();
    return library ? ModulesImage(EncodeQRText(*library, text, mode, level, VersionOrAuto(version))) : Image();
}

Image CQR::encodeData(const uint8* data, std::size_t size, QRErrorCorrection level, const Optional<int32>& version)
{
    const qr::QREncoderLibrary* library = encoder();
    if (!library || data == nullptr || size == 0 || size > std::size_t{INT32_MAX})
    {
        return {};
    }
    return ModulesImage(
        library->encodeData(data, static_cast<int>(size), VersionOrAuto(version), static_cast<int>(level)));
}

// Content is written only once a symbol has been found; on false it is left as it was.
bool CQR::decode(const Image& image, QRContent& content)
{
    const qr::QRScanner* reader = scanner();
    if (!reader || image.isEmpty())
    {
        return false;
    }
    // Small modules are read far more often at twice the size; that second
    // look is taken only while the picture stays within the largest image.
    for (const int32 scale : {1, 2})
    {
        if (scale > 1 &&
            (image.width() * uint32(scale) > Image::MaxSide || image.height() * uint32(scale) > Image::MaxSide))
        {
            // Ends the search without a result, since only the enlarged look can be skipped here.
            break;
        }
        const GreyPicture grey = ToGrey(image, scale);
        const std::vector<qr::ScannedSymbol> symbols = reader->scan(grey.pixels.data(), grey.width, grey.height);
        if (symbols.empty())
        {
            continue;
        }
        // Only the first symbol reported is used, even if the picture holds several.
        const qr::ScannedSymbol& symbol = symbols.front();
        std::array<qr::QRCorner, 4> scanned{};
        for (std::size_t i = 0; i < 4; ++i)
        {
            scanned[i] = {double(symbol.corners[i].x), double(symbol.corners[i].y)};
            // Takes off the margin and then the scale: at scale 2 with margin 16, a scanned 56
            // becomes 20 in the image. The unshifted corners are kept in scanned, because
            // ReadQRSymbolFacts looks at the grey picture itself.
            content.corners[i] = Vec2((scanned[i].x - grey.margin) / scale, (scanned[i].y - grey.margin) / scale);
        }
        const qr::QRSymbolFacts facts =
            qr::ReadQRSymbolFacts(grey.pixels.data(), grey.width, grey.height, scanned, symbol.bytes);
        content.mode = facts.mode;
        content.version = facts.version;
        content.errorCorrection = facts.level;
        // The text depends on the mode just read, while data keeps the payload bytes as scanned.
        content.text = TextOfPayload(symbol.bytes, facts.mode);
        content.data = ByteArray(symbol.bytes.data(), static_cast<int64>(symbol.bytes.size()));
        return true;
    }
    return false;
}

} // namespace sorv

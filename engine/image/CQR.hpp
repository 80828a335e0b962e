#pragma once
// QR codes on libqrencode (making them) and zbar (reading them), each opened
// by its soname on the first call that needs it; a missing one is logged
// once and its calls give nothing from then on.

#include "engine/image/ISorvantQR.hpp"

#include <memory>
#include <string>

namespace sorv {

namespace platform::qr {
class QREncoderLibrary;
class QRScanner;
} // namespace platform::qr

class CQR : public ISorvantQR
{
public:
    static constexpr const char* EncoderLibraryName = "libqrencode.so.4";
    static constexpr const char* DecoderLibraryName = "libzbar.so.0";

    // The libraries by these names (tests name ones that are absent).
    explicit CQR(std::string encoderSoname = EncoderLibraryName, std::string decoderSoname = DecoderLibraryName);
    ~CQR() override;

    Optional<int32> minimumVersion(const String& text, QRMode mode, QRErrorCorrection level) override;
    Optional<int32> minimumVersionForData(const uint8* data, std::size_t size, QRErrorCorrection level) override;
    Image encodeText(const String& text, QRMode mode, QRErrorCorrection level, const Optional<int32>& version) override;
    Image encodeData(const uint8* data, std::size_t size, QRErrorCorrection level,
                     const Optional<int32>& version) override;
    bool decode(const Image& image, QRContent& content) override;

private:
    // The libraries, opened by the first call that needs each; null when
    // unavailable.
    const platform::qr::QREncoderLibrary* encoder();
    const platform::qr::QRScanner* scanner();

    std::string m_encoderSoname;
    std::string m_decoderSoname;
    std::unique_ptr<platform::qr::QREncoderLibrary> m_encoder;
    std::unique_ptr<platform::qr::QRScanner> m_scanner;
    bool m_encoderSettled = false;
    bool m_scannerSettled = false;
};

} // namespace sorv

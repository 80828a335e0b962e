#pragma once
// QR codes: images of one pixel a module made from texts or bytes, and
// codes read from images. The libraries behind it open on first use.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Optional.hpp"
#include "engine/image/Image.hpp"
#include "engine/image/QRCode.hpp"

namespace sorv {

class ISorvantQR : public ISorvantComponent
{
public:
    // The smallest version that holds the text; none when it cannot be
    // encoded.
    virtual Optional<int32> minimumVersion(const String& text, QRMode mode, QRErrorCorrection level) = 0;
    virtual Optional<int32> minimumVersionForData(const uint8* data, std::size_t size, QRErrorCorrection level) = 0;
    // A square of one pixel a module, black on white, without a quiet zone.
    // A version given is the least: a text it cannot hold gets the smallest
    // that fits, as does no version. Empty when it cannot be encoded.
    virtual Image encodeText(const String& text, QRMode mode, QRErrorCorrection level,
                             const Optional<int32>& version) = 0;
    virtual Image encodeData(const uint8* data, std::size_t size, QRErrorCorrection level,
                             const Optional<int32>& version) = 0;
    // The first code found in the image; false when there is none.
    virtual bool decode(const Image& image, QRContent& content) = 0;
};

} // namespace sorv

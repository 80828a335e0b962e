// Bytes of an unknown picture through format detection and every decoder.
#include "engine/core/ByteArray.hpp"
#include "engine/image/ImageCodecs.hpp"

#include <cstdlib>

namespace {

void Check(const sorv::Image& image)
{
    // A decoder gives an empty image or a consistent one within the size limit.
    const bool consistent = image.isEmpty()
                                ? image.width() == 0 && image.height() == 0
                                : image.width() <= sorv::Image::MaxSide && image.height() <= sorv::Image::MaxSide &&
                                      image.pixelCount() == std::size_t(image.width()) * image.height();
    if (!consistent)
    {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        sorv::ByteArray reader(data, static_cast<sorv::int64>(size));
        Check(sorv::DecodeImage(reader, sorv::ImageFormat::Unspecified));
    }
    // Each decoder also sees every input, so TGA (which has no signature)
    // and the decoders behind rarely matching signatures are exercised too.
    for (int format = 1; format <= 10; ++format)
    {
        sorv::ByteArray reader(data, static_cast<sorv::int64>(size));
        Check(sorv::DecodeImage(reader, static_cast<sorv::ImageFormat>(format)));
    }
    return 0;
}

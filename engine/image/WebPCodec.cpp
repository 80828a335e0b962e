/*
 * Decodes and encodes WebP through libwebp. Decoding loads the rest of the stream into memory,
 * checks the size in its header and lets the library write into the image's own pixels. Encoding
 * imports the pixels into a library picture, configures it as lossless or lossy by quality, and
 * passes the output to the writer through a callback as it is produced.
 */
#include "engine/image/WebPCodec.hpp"

#include "engine/image/StreamBytes.hpp"

#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>

namespace sorv {

namespace {

// Called by the encoder for each piece of output; returning 0 on a short write makes WebPEncode
// stop and fail.
int AppendToWriter(const uint8_t* data, size_t size, const WebPPicture* picture)
{
    auto* writer = static_cast<IWriter*>(picture->custom_ptr);
    return size == 0 || writer->write(data, size) == size ? 1 : 0;
}

// Changes only what the method calls for, so the preset must already have filled the config;
// Default keeps its values.
void ApplyMethod(WebPConfig& config, WebPMethod method)
{
    switch (method)
    {
    case WebPMethod::Fast:
        config.method = 0;
        break;
    case WebPMethod::Default:
        break;
    case WebPMethod::Quality:
        config.method = 6;
        break;
    case WebPMethod::MaxQuality:
        config.method = 6;
        config.pass = 10;
        break;
    }
}

// Ties the library picture's buffers to a scope, so that each early return in the encoder frees
// them. Copying is disabled because two holders would free the same buffers.
class Picture
{
public:
    Picture() { m_ready = WebPPictureInit(&picture) != 0; }
    ~Picture() { WebPPictureFree(&picture); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool ready() const { return m_ready; }

    WebPPicture picture;

private:
    bool m_ready;
};

} // namespace

Image DecodeWebP(IReader& reader)
{
    Array<uint8> bytes;
    WebPDecoderConfig config;
    if (!imageImpl::ReadRemaining(reader, bytes) || !WebPInitDecoderConfig(&config) ||
        WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK)
    {
        return {};
    }
    const int width = config.input.width;
    const int height = config.input.height;
    // Checked from the header alone, before memory is taken for the pixels.
    if (width < 1 || height < 1 || width > int(Image::MaxSide) || height > int(Image::MaxSide))
    {
        return {};
    }
    // Decoded straight into the image's pixels.
    Image image(static_cast<uint32>(width), static_cast<uint32>(height));
    config.options.use_threads = 1;
    config.output.colorspace = MODE_RGBA;
    // Marks the buffer as the caller's: the library neither replaces nor frees it, so
    // WebPFreeDecBuffer below leaves the image intact.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = reinterpret_cast<uint8_t*>(image.data());
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = image.pixelCount() * sizeof(Color);
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK || config.output.width != width || config.output.height != height)
    {
        return {};
    }
    return image;
}

bool EncodeWebP(const Image& image, IWriter& writer, double quality, WebPMethod method)
{
    if (image.isEmpty())
    {
        return false;
    }
    quality = std::clamp(quality, 0.0, 100.0);
    Picture holder;
    WebPConfig config;
    if (!holder.ready() || !WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, 75.0f))
    {
        return false;
    }
    WebPPicture& picture = holder.picture;
    picture.width = static_cast<int>(image.width());
    picture.height = static_cast<int>(image.height());
    const auto* rgba = reinterpret_cast<const uint8_t*>(image.data());
    const int stride = static_cast<int>(image.width() * 4);
    // The clamp comes first, so 150 is lossless too, while 99.9 is lossy.
    if (quality == 100.0)
    {
        // Lossless; the preset's quality of 75 sets the compression effort.
        config.lossless = 1;
        config.thread_level = 1;
        // Must be set before the import, which otherwise converts the pixels to YUV and loses
        // colour precision.
        picture.use_argb = 1;
        if (!WebPPictureImportRGBA(&picture, rgba, stride))
        {
            return false;
        }
    }
    else
    {
        // The preset rewrites the whole config, so the thread level and the method are set after
        // it.
        if (!WebPPictureImportRGBA(&picture, rgba, stride) ||
            !WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, static_cast<float>(quality)))
        {
            return false;
        }
        config.thread_level = 1;
        ApplyMethod(config, method);
    }
    if (!WebPValidateConfig(&config))
    {
        return false;
    }
    picture.writer = AppendToWriter;
    // The callback gets the writer back through this pointer, which is needed only until
    // WebPEncode returns.
    picture.custom_ptr = &writer;
    return WebPEncode(&config, &picture) != 0;
}

} // namespace sorv

#pragma once
// The two rules by which the sensors hand out their frames. The image
// rule: an image of the buffer's size, each pixel the colour of its value.
// The texture rule: a texture is filled only when it is empty (it is then
// made at the image's size) or already of that size; one of another size
// is left alone and the getter answers false.

#include "engine/graphics/DynamicTexture.hpp"
#include "engine/image/Image.hpp"
#include "engine/window/SensorBuffer.hpp"

namespace sorv {

// Whether the texture rule lets the image into the texture.
inline bool TextureTakes(const DynamicTexture& texture, const Image& image)
{
    return texture.isEmpty() ||
           (uint32(texture.width()) == image.width() && uint32(texture.height()) == image.height());
}

// Each pixel toColor(read(value)); false, the image untouched, for an
// empty buffer or no function.
template <class T, class Read>
bool PaintSensorImage(const SensorBuffer<T>& buffer, Image& image, const SensorColorMap<T>& toColor, Read read)
{
    if (buffer.isEmpty() || !toColor)
    {
        return false;
    }
    image.resize(uint32(buffer.width), uint32(buffer.height));
    Color* out = image.data();
    for (std::size_t i = 0; i < buffer.values.size(); ++i)
    {
        out[i] = toColor(read(buffer.values[i]));
    }
    return true;
}

// The value as it is stored.
struct StoredValue
{
    template <class T> T operator()(T value) const { return value; }
};

// The texture rule for a buffer: the picture is sized to the buffer, and
// painted and filled in only when the texture takes it. The new-data flag
// is cleared when it is.
template <class T, class Read>
bool FillSensorTexture(DynamicTexture& texture, Image& picture, const SensorBuffer<T>& buffer,
                       const SensorColorMap<T>& toColor, Read read, bool& newData)
{
    if (buffer.isEmpty() || !toColor)
    {
        return false;
    }
    picture.resize(uint32(buffer.width), uint32(buffer.height));
    if (!TextureTakes(texture, picture))
    {
        return false;
    }
    PaintSensorImage(buffer, picture, toColor, read);
    newData = false;
    return texture.fill(picture);
}

// The texture rule for an image kept as it is.
inline bool FillSensorTexture(DynamicTexture& texture, const Image& image, bool& newData)
{
    if (image.isEmpty() || !TextureTakes(texture, image))
    {
        return false;
    }
    newData = false;
    return texture.fill(image);
}

} // namespace sorv

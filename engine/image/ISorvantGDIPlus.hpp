#pragma once
// The image bridge: GIF decoding and the frames of animated GIFs, GIF and
// TIFF writing, for code that works with whole files and writers.

#include "engine/core/Array.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

class ISorvantGDIPlus : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    // The first frame of a GIF as shown; empty when it cannot be decoded.
    virtual Image decode(IReader& reader) = 0;
    // Saves replace the file only once the whole picture is encoded.
    virtual bool saveGIF(const FilePath& path, const Image& image) = 0;
    virtual bool encodeGIF(IWriter& writer, const Image& image) = 0;
    virtual bool saveTIFF(const FilePath& path, const Image& image) = 0;
    virtual bool encodeTIFF(IWriter& writer, const Image& image) = 0;
    // Every frame as shown, each on the GIF's whole screen; empty when the
    // file cannot be read.
    virtual Array<Image> loadAnimatedGIF(const FilePath& path) = 0;
};

} // namespace sorv

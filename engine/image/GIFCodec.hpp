#pragma once
// GIF files: decoded through giflib record by record and composed on the
// logical screen (GIFCanvas.hpp); written by the engine's own encoder (one
// frame, no looping, nearest colours without dithering).

#include "engine/core/Array.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

// The first frame as shown, on the whole logical screen; empty for a screen
// side above 8192, data that cannot hold what it declares, or any error.
Image DecodeGIF(IReader& reader);

struct GIFFrames
{
    Array<Image> frames;
    // True when the frames stopped at the pixel budget: `frames` holds
    // those before it.
    bool cutShort = false;
};

// What every frame of an animation costs at most: frames x screen pixels.
inline constexpr uint64 AnimatedGIFPixelBudget = uint64{1} << 27;

// Every frame as shown, each on the whole logical screen; no frames on any
// error.
GIFFrames DecodeGIFFrames(IReader& reader, uint64 pixelBudget = AnimatedGIFPixelBudget);

// False for an empty image or when the writer fails.
bool EncodeGIF(const Image& image, IWriter& writer);
// Replaces the file only once the whole picture is encoded; false for an
// empty image or when the file cannot be written.
bool EncodeGIF(const Image& image, const FilePath& path);

} // namespace sorv

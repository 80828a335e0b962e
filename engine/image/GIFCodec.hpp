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
// side above 8192, data that cannot hold what it declares, or damage before
// the first frame is whole.
Image DecodeGIF(IReader& reader);

// Why the reading of an animation stopped.
enum class GIFStop
{
    // The trailer was reached.
    End,
    // The next frame would pass the pixel budget.
    Budget,
    // The data failed: a header, record or frame that cannot be read.
    Damage,
};

struct GIFFrames
{
    // The frames read whole before the reading stopped.
    Array<Image> frames;
    GIFStop stop = GIFStop::End;
};

// What every frame of an animation costs at most: frames x screen pixels.
inline constexpr uint64 AnimatedGIFPixelBudget = uint64{1} << 27;

// Every frame as shown, each on the whole logical screen, up to the trailer,
// the budget or the damage.
GIFFrames DecodeGIFFrames(IReader& reader, uint64 pixelBudget = AnimatedGIFPixelBudget);

// False for an empty image or when the writer fails.
bool EncodeGIF(const Image& image, IWriter& writer);
// Replaces the file only once the whole picture is encoded; false for an
// empty image or when the file cannot be written.
bool EncodeGIF(const Image& image, const FilePath& path);

} // namespace sorv

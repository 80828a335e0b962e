#pragma once
// The state of one GIF being written: header and looping extension, then
// frames of one size, each with its own palette (median cut), mapped by
// nearest colour or by error diffusion, and LZW-compressed; then the
// trailer. In difference mode pixels that still show the colour they need
// become transparent, which keeps recordings of still screens small.

#include "engine/core/IWriter.hpp"
#include "engine/core/Types.hpp"
#include "engine/image/GIFLZW.hpp"
#include "engine/image/GIFPalette.hpp"

#include <memory>
#include <vector>

namespace sorv {

class GIFFrameEncoder
{
public:
    // Frame mode 3 encodes a frame on its own; any other allows the
    // difference from the previous frame.
    static constexpr int32 IndependentFrame = 3;

    // Starts a GIF of that size on the writer, which must outlive the
    // encoder's use of it; loop adds the extension that repeats it forever.
    // False for a side outside 1..65535 or when the writer fails.
    bool begin(IWriter& writer, uint32 width, uint32 height, bool loop);
    // One frame of width x height RGBA pixels, delay in hundredths of a
    // second, depth 2..8 bits an index. False when not started, for another
    // size or depth, or when the writer fails.
    bool writeFrame(const uint8* pixels, uint32 width, uint32 height, uint32 delay, int32 frameMode, int32 depth,
                    bool dither);
    // Writes the trailer and frees the frame buffers; false when not started
    // or when any write since begin failed.
    bool end();

    bool isStarted() const { return m_writer != nullptr; }

private:
    bool put(const std::vector<uint8>& bytes);
    // Whether a difference frame may leave the pixel transparent: it still
    // shows that colour.
    bool unchanged(std::size_t i, int32 red, int32 green, int32 blue) const;
    // Copies the pixels that take part in the palette to m_palettePixels;
    // how many.
    std::size_t collectPalettePixels(const uint8* pixels, std::size_t count, bool dither);
    // Fills m_previous with each pixel's palette colour and index, by nearest
    // colour or by error diffusion.
    void mapNearest(const uint8* pixels, std::size_t count, const gif::GIFPalette& palette);
    // mapNearest of a frame that builds on none.
    void mapNearestAlone(const uint8* pixels, std::size_t count, const gif::GIFPalette& palette,
                         gif::NearestEntryCache& nearest);
    void diffuseError(const uint8* pixels, std::size_t count, const gif::GIFPalette& palette);

    IWriter* m_writer = nullptr;
    uint32 m_width = 0;
    uint32 m_height = 0;
    bool m_firstFrame = true;
    // The frame being written may build on the one before.
    bool m_difference = false;
    bool m_failed = false;
    // The last frame as encoded: the palette colour and, in the fourth
    // byte, the index of each pixel.
    std::vector<uint8> m_previous;
    // Whether the pixel still shows its stored colour: not where it was
    // transparent for its alpha, nor after a frame that is disposed.
    std::vector<uint8> m_shown;
    std::unique_ptr<gif::LZWDictionary> m_dictionary;
    std::vector<uint8> m_palettePixels;
    std::vector<int32> m_working;
    std::vector<uint8> m_bytes;
};

} // namespace sorv

/*
 * Decodes GIF data held wholly in memory, giving each frame as the full screen shows it. ReadGIF
 * loads the bytes, opens giflib on them and asks GIFRecords for one frame at a time; GIFRecords
 * collects the extensions before a frame and draws its rows on a GIFCanvas. The screen then goes
 * to a callback, and only after that is the frame's disposal applied. The two public functions
 * differ just in their callback: one stops after the first frame, the other gathers frames up to a
 * pixel budget.
 */
#include "engine/image/GIFCodec.hpp"

#include "engine/image/CompressedDataBound.hpp"
#include "engine/image/GIFCanvas.hpp"
#include "engine/image/StreamBytes.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace sorv {

namespace {

// Shared by giflib's read callback and GIFRecords, which takes from position how much of the file
// is used up. Position never passes the size, so the subtractions from it cannot wrap.
struct GIFSource
{
    const Array<uint8>* bytes;
    std::size_t position;
};

// giflib's read callback. At the end of the data it returns fewer bytes than asked, which giflib
// treats as a read error; a negative size reads nothing.
int ReadGIFBytes(GifFileType* file, GifByteType* buffer, int size)
{
    auto* source = static_cast<GIFSource*>(file->UserData);
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(size, 0)), source->bytes->size() - source->position);
    std::memcpy(buffer, source->bytes->data() + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

struct GIFCloser
{
    void operator()(GifFileType* file) const
    {
        int error = 0;
        DGifCloseFile(file, &error);
    }
};

// Display rows in the order an interlaced frame stores them.
std::vector<uint32> GIFRowOrder(uint32 height, bool interlaced)
{
    std::vector<uint32> rows;
    rows.reserve(height);
    if (!interlaced)
    {
        for (uint32 y = 0; y < height; ++y)
        {
            rows.push_back(y);
        }
        return rows;
    }
    // A height of 10 gives rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    constexpr uint32 starts[4] = {0, 4, 2, 1};
    constexpr uint32 steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
    {
        for (uint32 y = starts[pass]; y < height; y += steps[pass])
        {
            rows.push_back(y);
        }
    }
    return rows;
}

void TakeColours(const ColorMapObject* map, gif::FrameLayout& frame)
{
    // With no map the count is 0, and drawRow then leaves the screen as it is. The limit of 256 is
    // the size of the frame's colour array.
    frame.colourCount = map ? std::min(map->ColorCount, 256) : 0;
    for (int32 i = 0; i < frame.colourCount; ++i)
    {
        frame.colours[i] = Color(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, 255);
    }
}

enum class Step
{
    Frame,
    End,
    Failed,
};

// Reads the records up to and including the next frame, drawing it.
class GIFRecords
{
public:
    // The source is kept by reference: it must be the one giflib reads through, and must outlive
    // this object.
    GIFRecords(GifFileType* gif, const GIFSource& source) : m_gif(gif), m_source(source) {}

    // The screen, once the first frame has been read.
    gif::GIFCanvas& canvas() { return *m_canvas; }

    Step next()
    {
        // Extensions loop round to the next record. Data that runs out before the first frame has
        // no canvas yet, so it goes on to giflib and ends as Failed, not End.
        for (;;)
        {
            // Writers that stop after the last frame's data leave out only
            // the trailer: every frame before it is whole.
            if (m_canvas && m_source.position == m_source.bytes->size())
            {
                return Step::End;
            }
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(m_gif, &type) != GIF_OK)
            {
                return Step::Failed;
            }
            switch (type)
            {
            case IMAGE_DESC_RECORD_TYPE:
                return readFrame();
            case EXTENSION_RECORD_TYPE:
                if (!readExtension())
                {
                    return Step::Failed;
                }
                break;
            case TERMINATE_RECORD_TYPE:
                return Step::End;
            default:
                return Step::Failed;
            }
        }
    }

private:
    bool readExtension()
    {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(m_gif, &code, &block) != GIF_OK)
        {
            return false;
        }
        // block[0] is the length of the data that starts at block + 1; a graphics control has four
        // bytes.
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
        {
            GraphicsControlBlock control;
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            {
                m_control = control;
            }
        }
        // The remaining sub-blocks have to be read until giflib gives null, or the next record
        // type would be read from inside the extension.
        while (block != nullptr)
        {
            if (DGifGetExtensionNext(m_gif, &block) != GIF_OK)
            {
                return false;
            }
        }
        return true;
    }

    Step readFrame()
    {
        if (DGifGetImageDesc(m_gif) != GIF_OK)
        {
            return Step::Failed;
        }
        const GifImageDesc& desc = m_gif->Image;
        gif::FrameLayout frame;
        frame.left = desc.Left;
        frame.top = desc.Top;
        frame.width = static_cast<uint32>(std::max(desc.Width, 0));
        frame.height = static_cast<uint32>(std::max(desc.Height, 0));
        frame.disposal = m_control.DisposalMode;
        frame.transparentIndex = m_control.TransparentColor;
        // A frame's own colour table goes before the screen's.
        TakeColours(desc.ColorMap ? desc.ColorMap : m_gif->SColorMap, frame);
        // A graphics control applies to one frame only; left in place, it would pass its disposal
        // and transparent index to a later frame that has none.
        m_control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        // Checked before a row is allocated: the rest of the file must be
        // able to hold the frame's pixels.
        const uint64 remaining = m_source.bytes->size() - m_source.position;
        // With 100 bytes left the bound is (100 * 4 + 1) * 4096 = 1642496 pixels, so 1000 x 1000
        // passes and 2000 x 1000 fails.
        if (frame.width == 0 || frame.height == 0 ||
            !imageImpl::GIFDataCanHold(remaining, uint64{frame.width} * frame.height))
        {
            return Step::Failed;
        }
        if (!m_canvas)
        {
            // Made only now, so a file whose first frame fails costs no screen.
            m_canvas.emplace(static_cast<uint32>(m_gif->SWidth), static_cast<uint32>(m_gif->SHeight));
        }
        std::vector<uint8> row(frame.width);
        m_canvas->beginFrame(frame);
        for (const uint32 y : GIFRowOrder(frame.height, desc.Interlace))
        {
            if (DGifGetLine(m_gif, row.data(), static_cast<int>(frame.width)) != GIF_OK)
            {
                // The screen may be partly drawn by now, but ReadGIF stops on Failed without
                // showing it.
                return Step::Failed;
            }
            m_canvas->drawRow(y, row.data());
        }
        return Step::Frame;
    }

    GifFileType* m_gif;
    const GIFSource& m_source;
    std::optional<gif::GIFCanvas> m_canvas;
    GraphicsControlBlock m_control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
};

// Calls onFrame with the screen as each frame shows it, until it answers
// false (Budget), the trailer is reached (End) or the data fails (Damage).
template <class OnFrame> GIFStop ReadGIF(IReader& reader, OnFrame onFrame)
{
    Array<uint8> bytes;
    if (!reader.isOpened() || !imageImpl::ReadRemaining(reader, bytes))
    {
        return GIFStop::Damage;
    }
    // Declared before gif and records, which both point to it, so that it is destroyed after them.
    GIFSource source{&bytes, 0};
    int error = 0;
    const std::unique_ptr<GifFileType, GIFCloser> gif(DGifOpen(&source, ReadGIFBytes, &error));
    if (!gif || gif->SWidth < 1 || gif->SHeight < 1 || gif->SWidth > int(Image::MaxSide) ||
        gif->SHeight > int(Image::MaxSide))
    {
        return GIFStop::Damage;
    }
    GIFRecords records(gif.get(), source);
    for (;;)
    {
        const Step step = records.next();
        if (step == Step::Failed)
        {
            return GIFStop::Damage;
        }
        if (step == Step::End)
        {
            return GIFStop::End;
        }
        // Shown before endFrame, whose disposal may clear or restore the very pixels just drawn.
        if (!onFrame(records.canvas().image()))
        {
            return GIFStop::Budget;
        }
        records.canvas().endFrame();
    }
}

} // namespace

Image DecodeGIF(IReader& reader)
{
    Image first;
    ReadGIF(reader,
            [&](const Image& shown)
            {
                // Answering false ends the reading here. If no frame could be read, the image
                // stays empty.
                first = shown;
                return false;
            });
    return first;
}

GIFFrames DecodeGIFFrames(IReader& reader, uint64 pixelBudget)
{
    GIFFrames result;
    result.stop = ReadGIF(reader,
                          [&](const Image& shown)
                          {
                              // Counts the frame about to be added. On a 1024 x 1024 screen a
                              // budget of 1 << 27 takes 128 frames and refuses the next.
                              if (uint64{result.frames.size() + 1} * shown.pixelCount() > pixelBudget)
                              {
                                  return false;
                              }
                              result.frames.push_back(shown);
                              return true;
                          });
    return result;
}

} // namespace sorv

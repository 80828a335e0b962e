/*
 * Reads a GIF from memory into plain vectors with giflib, and writes such vectors out as GIF
 * bytes. Both directions give giflib a callback and a pointer to a local object as UserData, so
 * that object has to outlive the giflib handle. Reading decodes the whole file, copies screen,
 * palettes and frames out, and only then closes the handle that owns the originals. Writing goes
 * in file order: screen, then for each frame its graphics control block, descriptor and rows.
 */
#include "tests/image/support/Giflib.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace sorv::test {

namespace {

struct ByteSource
{
    const Bytes* bytes;
    std::size_t position;
};

// The count is cut to what is left, so the position never passes the size and the subtraction
// cannot wrap: with 3 bytes left, a request for 10 returns 3, and the next one 0.
int ReadBytes(GifFileType* file, GifByteType* buffer, int size)
{
    auto* source = static_cast<ByteSource*>(file->UserData);
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(size), source->bytes->size() - source->position);
    std::memcpy(buffer, source->bytes->data() + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

int WriteBytes(GifFileType* file, const GifByteType* buffer, int size)
{
    auto* out = static_cast<Bytes*>(file->UserData);
    out->insert(out->end(), buffer, buffer + size);
    return size;
}

std::vector<Color> ColoursOf(const ColorMapObject* map)
{
    std::vector<Color> colours;
    if (map)
    {
        for (int i = 0; i < map->ColorCount; ++i)
        {
            colours.emplace_back(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
        }
    }
    return colours;
}

// A GIF colour table holds a power of two of entries, so the size doubles from 2 until all colours
// fit: 5 colours make a map of 8. The caller frees the map; no colours give null, meaning no
// table.
ColorMapObject* MapOf(const std::vector<Color>& colours)
{
    if (colours.empty())
    {
        return nullptr;
    }
    int size = 2;
    while (size < static_cast<int>(colours.size()))
    {
        size *= 2;
    }
    ColorMapObject* map = GifMakeMapObject(size, nullptr);
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        map->Colors[i] = {colours[i].r, colours[i].g, colours[i].b};
    }
    return map;
}

// Display rows in the order an interlaced frame stores them.
std::vector<int> StoredRowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    if (!interlaced)
    {
        for (int y = 0; y < height; ++y)
        {
            rows.push_back(y);
        }
        return rows;
    }
    // Each pass starts at its own row and strides on from there. A height of 8 gives 0, then 4,
    // then 2 6, then 1 3 5 7; a low frame simply leaves some passes empty.
    const int starts[4] = {0, 4, 2, 1};
    const int steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
    {
        for (int y = starts[pass]; y < height; y += steps[pass])
        {
            rows.push_back(y);
        }
    }
    return rows;
}

} // namespace

// An index past the end of the table gives alpha 0, which no palette entry has. The frame's
// transparentIndex plays no part here.
Color GiflibFile::colourOf(const GiflibFrame& frame, uint8 index) const
{
    const std::vector<Color>& palette = frame.palette.empty() ? globalPalette : frame.palette;
    return index < palette.size() ? palette[index] : Color(0, 0, 0, 0);
}

std::optional<GiflibFile> ReadWithGiflib(const Bytes& bytes, std::string* error)
{
    ByteSource source{&bytes, 0};
    int code = 0;
    GifFileType* gif = DGifOpen(&source, ReadBytes, &code);
    if (!gif)
    {
        if (error)
        {
            *error = GifErrorString(code);
        }
        return std::nullopt;
    }
    if (DGifSlurp(gif) != GIF_OK)
    {
        // The error code lives in the handle, so it is read before the close frees it.
        if (error)
        {
            *error = GifErrorString(gif->Error);
        }
        DGifCloseFile(gif, &code);
        return std::nullopt;
    }
    GiflibFile file;
    file.width = gif->SWidth;
    file.height = gif->SHeight;
    file.globalPalette = ColoursOf(gif->SColorMap);
    for (int i = 0; i < gif->ImageCount; ++i)
    {
        const SavedImage& saved = gif->SavedImages[i];
        GiflibFrame frame;
        frame.left = saved.ImageDesc.Left;
        frame.top = saved.ImageDesc.Top;
        frame.width = saved.ImageDesc.Width;
        frame.height = saved.ImageDesc.Height;
        frame.interlaced = saved.ImageDesc.Interlace;
        frame.indices.assign(saved.RasterBits, saved.RasterBits + std::size_t(frame.width) * frame.height);
        frame.palette = ColoursOf(saved.ImageDesc.ColorMap);
        GraphicsControlBlock control;
        // Without a graphics control block the call fails and the frame keeps its defaults: no
        // delay, no disposal, transparent index -1.
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK)
        {
            frame.delay = control.DelayTime;
            frame.disposal = control.DisposalMode;
            frame.transparentIndex = control.TransparentColor;
        }
        for (int e = 0; e < saved.ExtensionBlockCount; ++e)
        {
            const ExtensionBlock& block = saved.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < saved.ExtensionBlockCount)
            {
                // The count sits in the block after the name, low byte first, behind one leading
                // byte: 1, 44, 1 gives 44 + 256 = 300.
                const ExtensionBlock& data = saved.ExtensionBlocks[e + 1];
                if (data.ByteCount >= 3)
                {
                    file.loopCount = data.Bytes[1] | (data.Bytes[2] << 8);
                }
            }
        }
        file.frames.push_back(std::move(frame));
    }
    DGifCloseFile(gif, &code);
    return file;
}

Bytes WriteWithGiflib(const GiflibFile& file)
{
    Bytes out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, WriteBytes, &code);
    // The version goes out with the screen descriptor, so it has to be set before that call.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MapOf(file.globalPalette);
    EGifPutScreenDesc(gif, file.width, file.height, 8, 0, global);
    // giflib keeps its own copy of the map, so this one is freed at once; null is accepted.
    GifFreeMapObject(global);
    for (const GiflibFrame& frame : file.frames)
    {
        GraphicsControlBlock control{frame.disposal, false, frame.delay, frame.transparentIndex};
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
        ColorMapObject* local = MapOf(frame.palette);
        if (local == nullptr && gif->Image.ColorMap != nullptr)
        {
            // giflib drops the last frame's table without freeing it when
            // the next frame has none.
            GifFreeMapObject(gif->Image.ColorMap);
            gif->Image.ColorMap = nullptr;
        }
        EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local);
        GifFreeMapObject(local);
        for (int y : StoredRowOrder(frame.height, frame.interlaced))
        {
            // EGifPutLine wants a mutable row and the frame is const, hence the copy. The indices
            // must hold width * height entries, or the range runs past their end.
            std::vector<GifPixelType> row(frame.indices.begin() + std::ptrdiff_t(y) * frame.width,
                                          frame.indices.begin() + std::ptrdiff_t(y + 1) * frame.width);
            EGifPutLine(gif, row.data(), frame.width);
        }
    }
    // Closing writes the trailer byte, so the output is complete only after this call.
    EGifCloseFile(gif, &code);
    return out;
}

} // namespace sorv::test

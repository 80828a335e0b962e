/*
 * Reads what a DDS header says about its first image level and builds the header for written
 * files. ParseHeader gets the DXGI format from the DX10 extension when the caller passes one, else
 * by matching the legacy pixel format against the tables, and checks the other fields it relies
 * on. Ask HasExtension first and pass the extension on its answer. Fields are read at fixed byte
 * offsets counted from the magic; no length is checked, so the pointers must cover HeaderSize and
 * ExtensionSize bytes.
 */
#include "engine/image/DDSHeader.hpp"

#include "engine/image/ByteOrder.hpp"

namespace sorv::ddsIO {

using imageImpl::ReadLE32;
using imageImpl::WriteLE32;

namespace {

constexpr uint32 FlagHeight = 0x2;
constexpr uint32 FlagDepth = 0x800000;
constexpr uint32 PixelAlpha = 0x2;
constexpr uint32 PixelFourCC = 0x4;
constexpr uint32 PixelRGB = 0x40;
constexpr uint32 PixelLuminance = 0x20000;
constexpr uint32 Caps2CubeMap = 0x200;
// The cube map bit 0x200 together with the six face bits 0x400 to 0x8000.
constexpr uint32 Caps2AllFaces = 0xFE00;
// A full chain of 15 levels starts from a side of 16384.
constexpr uint32 MaxMipCount = 15;

struct Masks
{
    uint32 bits, r, g, b, a;
    // All five fields must agree: the rows for 87 and 88 differ only in the alpha mask.
    bool operator==(const Masks&) const = default;
};

struct MaskMapping
{
    Masks masks;
    uint32 format;
};

// Each format is a DXGI_FORMAT number. None is 0, which leaves 0 free to mean no match.
constexpr MaskMapping RGBMappings[] = {
    {{16, 0x7C00, 0x03E0, 0x001F, 0x8000}, 86},
    {{16, 0xF800, 0x07E0, 0x001F, 0}, 85},
    {{16, 0x0F00, 0x00F0, 0x000F, 0xF000}, 115},
    {{32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, 28},
    {{32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 87},
    {{32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0}, 88},
    {{32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}, 24},
    {{32, 0x0000FFFF, 0xFFFF0000, 0, 0}, 35},
    {{32, 0xFFFFFFFF, 0, 0, 0}, 41},
};

constexpr MaskMapping LuminanceMappings[] = {
    {{8, 0xFF, 0, 0, 0}, 61},
    {{16, 0xFFFF, 0, 0, 0}, 56},
    {{16, 0x00FF, 0, 0, 0xFF00}, 49},
};

struct FourCCMapping
{
    uint32 fourCC;
    uint32 format;
};

// The plain numbers are legacy D3DFORMAT codes, which stand in the same field as the four letters.
// DXT2 and DXT3 share 74, and DXT4 and DXT5 share 77, so whether alpha was premultiplied is not
// kept.
constexpr FourCCMapping FourCCMappings[] = {
    {36, 11},
    {110, 13},
    {111, 54},
    {112, 34},
    {113, 10},
    {114, 41},
    {115, 16},
    {116, 2},
    {FourCC('D', 'X', 'T', '1'), 71},
    {FourCC('D', 'X', 'T', '2'), 74},
    {FourCC('D', 'X', 'T', '3'), 74},
    {FourCC('D', 'X', 'T', '4'), 77},
    {FourCC('D', 'X', 'T', '5'), 77},
    {FourCC('A', 'T', 'I', '1'), 80},
    {FourCC('B', 'C', '4', 'U'), 80},
    {FourCC('B', 'C', '4', 'S'), 81},
    {FourCC('A', 'T', 'I', '2'), 83},
    {FourCC('B', 'C', '5', 'U'), 83},
    {FourCC('B', 'C', '5', 'S'), 84},
    {FourCC('R', 'G', 'B', 'G'), 68},
    {FourCC('G', 'R', 'G', 'B'), 69},
    {FourCC('Y', 'U', 'Y', '2'), 107},
};

template <std::size_t N> uint32 FindMasks(const MaskMapping (&table)[N], const Masks& masks)
{
    for (const MaskMapping& mapping : table)
    {
        if (mapping.masks == masks)
        {
            return mapping.format;
        }
    }
    return 0;
}

// 0 when the pixel format names no DXGI format we know.
uint32 FormatFromPixelFormat(const uint8* header)
{
    const uint32 flags = ReadLE32(header + 80);
    const Masks masks{ReadLE32(header + 88), ReadLE32(header + 92), ReadLE32(header + 96), ReadLE32(header + 100),
                      ReadLE32(header + 104)};
    // The first flag set, in this order, decides alone: an RGB format whose masks are in no row
    // gives 0 without trying the others.
    if (flags & PixelRGB)
    {
        return FindMasks(RGBMappings, masks);
    }
    if (flags & PixelLuminance)
    {
        return FindMasks(LuminanceMappings, masks);
    }
    if (flags & PixelAlpha)
    {
        return masks.bits == 8 ? 65 : 0;
    }
    if (flags & PixelFourCC)
    {
        const uint32 fourCC = ReadLE32(header + 84);
        for (const FourCCMapping& mapping : FourCCMappings)
        {
            if (mapping.fourCC == fourCC)
            {
                return mapping.format;
            }
        }
    }
    return 0;
}

} // namespace

bool HasExtension(const uint8* header)
{
    return (ReadLE32(header + 80) & PixelFourCC) && ReadLE32(header + 84) == FourCC('D', 'X', '1', '0');
}

std::optional<SurfaceLayout> ParseHeader(const uint8* header, const uint8* extension)
{
    // 124 is the header without its 4-byte magic, and 32 the pixel format block that starts at
    // offset 76.
    if (ReadLE32(header + 4) != 124 || ReadLE32(header + 76) != 32)
    {
        return std::nullopt;
    }
    const uint32 flags = ReadLE32(header + 8);
    SurfaceLayout layout;
    layout.height = ReadLE32(header + 12);
    layout.width = ReadLE32(header + 16);
    const uint32 mipCount = ReadLE32(header + 28);
    if (extension)
    {
        layout.dxgiFormat = ReadLE32(extension);
        if (!((layout.dxgiFormat >= 1 && layout.dxgiFormat <= 110) || layout.dxgiFormat == 115))
        {
            return std::nullopt;
        }
        // The resource dimension: 2 is a 1D texture, 3 is 2D and 4 is 3D, which must carry the
        // depth flag.
        switch (ReadLE32(extension + 4))
        {
        case 2:
            if ((flags & FlagHeight) && layout.height != 1)
            {
                return std::nullopt;
            }
            // Without the height flag the stored height may be anything, so a 1D texture is set to
            // one row.
            layout.height = 1;
            break;
        case 3:
            break;
        case 4:
            if (!(flags & FlagDepth))
            {
                return std::nullopt;
            }
            break;
        default:
            return std::nullopt;
        }
    }
    else
    {
        layout.dxgiFormat = FormatFromPixelFormat(header);
        if (layout.dxgiFormat == 0)
        {
            return std::nullopt;
        }
        const uint32 caps2 = ReadLE32(header + 112);
        if (!(flags & FlagDepth) && (caps2 & Caps2CubeMap) && (caps2 & Caps2AllFaces) != Caps2AllFaces)
        {
            return std::nullopt;
        }
    }
    // Holds for both branches; 0, as MakeHeader leaves it, passes.
    if (mipCount > MaxMipCount)
    {
        return std::nullopt;
    }
    return layout;
}

std::array<uint8, HeaderSize> MakeHeader(uint32 width, uint32 height, const WrittenPixelFormat& format)
{
    std::array<uint8, HeaderSize> header{};
    uint8* h = header.data();
    WriteLE32(h, FourCC('D', 'D', 'S', ' '));
    WriteLE32(h + 4, 124);
    WriteLE32(h + 8, 0x1007);
    WriteLE32(h + 12, height);
    WriteLE32(h + 16, width);
    WriteLE32(h + 20, format.uncompressedRGBA ? width * 4 : 0);
    WriteLE32(h + 76, 32);
    WriteLE32(h + 80, format.flags);
    WriteLE32(h + 84, format.fourCC);
    if (format.uncompressedRGBA)
    {
        // These masks are the RGBMappings row for 28, so with PixelRGB in the flags ParseHeader
        // reads the format back as 28.
        WriteLE32(h + 88, 32);
        WriteLE32(h + 92, 0x000000FF);
        WriteLE32(h + 96, 0x0000FF00);
        WriteLE32(h + 100, 0x00FF0000);
        WriteLE32(h + 104, 0xFF000000);
    }
    WriteLE32(h + 108, 0x1000);
    return header;
}

} // namespace sorv::ddsIO

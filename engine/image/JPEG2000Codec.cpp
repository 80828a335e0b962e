/*
 * Converts between Image and JP2 data with OpenJPEG, on a whole file held in memory.
 * DecodeJPEG2000 reads the rest of the reader into a MemoryStream, OpenStream connects that block
 * to the library's callbacks, and the header is checked before the samples are decoded and reduced
 * to bytes. EncodeJPEG2000 fills a four-component library image, lets the write callbacks grow a
 * MemoryStream, and hands the bytes to the writer only once compression has finished. The
 * library's objects are held in unique_ptr types, so early returns release them.
 */
#include "engine/image/JPEG2000Codec.hpp"

#include "engine/image/ByteOrder.hpp"
#include "engine/image/ChannelConversion.hpp"
#include "engine/image/StreamBytes.hpp"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace sorv {

namespace {

// A seekable block of memory behind the library's stream callbacks.
struct MemoryStream
{
    Array<uint8> bytes;
    // The callbacks keep this within 0..bytes.size(), so the subtraction in ReadMemory cannot wrap
    // around. Writing grows the block before the position moves past its old end.
    std::size_t position = 0;
};

// Hands over what is left, up to size: with 30 bytes left, a request for 100 gives 30.
OPJ_SIZE_T ReadMemory(void* buffer, OPJ_SIZE_T size, void* data)
{
    auto* stream = static_cast<MemoryStream*>(data);
    const std::size_t available = stream->bytes.size() - stream->position;
    if (available == 0)
    {
        // The library takes this value, not 0, as the end of the data.
        return static_cast<OPJ_SIZE_T>(-1);
    }
    const std::size_t n = std::min<std::size_t>(size, available);
    std::memcpy(buffer, stream->bytes.data() + stream->position, n);
    stream->position += n;
    return n;
}

// Overwrites what lies at the position and grows the block only for the part past its end, so a
// write after a seek back leaves the later bytes as they were.
OPJ_SIZE_T WriteMemory(void* buffer, OPJ_SIZE_T size, void* data)
{
    auto* stream = static_cast<MemoryStream*>(data);
    if (stream->position + size > stream->bytes.size())
    {
        stream->bytes.resize(stream->position + size);
    }
    std::memcpy(stream->bytes.data() + stream->position, buffer, size);
    stream->position += size;
    return size;
}

// Clamps the target to the block and reports the distance really moved: at position 90 of 100, a
// skip of 20 ends at 100 and returns 10.
OPJ_OFF_T SkipMemory(OPJ_OFF_T offset, void* data)
{
    auto* stream = static_cast<MemoryStream*>(data);
    const OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(static_cast<OPJ_OFF_T>(stream->position) + offset, 0,
                                                   static_cast<OPJ_OFF_T>(stream->bytes.size()));
    const OPJ_OFF_T moved = target - static_cast<OPJ_OFF_T>(stream->position);
    stream->position = static_cast<std::size_t>(target);
    return moved;
}

// Writing may skip forward past the end; the gap is filled later.
OPJ_OFF_T SkipMemoryForWrite(OPJ_OFF_T offset, void* data)
{
    // Unlike SkipMemory, this has only a lower bound: at position 90 of 100, a skip of 20 grows
    // the block to 110 and returns 20.
    auto* stream = static_cast<MemoryStream*>(data);
    const OPJ_OFF_T target = std::max<OPJ_OFF_T>(static_cast<OPJ_OFF_T>(stream->position) + offset, 0);
    if (static_cast<std::size_t>(target) > stream->bytes.size())
    {
        stream->bytes.resize(static_cast<std::size_t>(target));
    }
    const OPJ_OFF_T moved = target - static_cast<OPJ_OFF_T>(stream->position);
    stream->position = static_cast<std::size_t>(target);
    return moved;
}

// An offset equal to the size is valid and means the end. A refused seek leaves the position
// unchanged.
OPJ_BOOL SeekMemory(OPJ_OFF_T offset, void* data)
{
    auto* stream = static_cast<MemoryStream*>(data);
    if (offset < 0 || static_cast<std::size_t>(offset) > stream->bytes.size())
    {
        return OPJ_FALSE;
    }
    stream->position = static_cast<std::size_t>(offset);
    return OPJ_TRUE;
}

void Silence(const char*, void*)
{
}

void SilenceCodec(opj_codec_t* codec)
{
    opj_set_error_handler(codec, Silence, nullptr);
    opj_set_warning_handler(codec, Silence, nullptr);
    opj_set_info_handler(codec, Silence, nullptr);
}

struct CodecDeleter
{
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter
{
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter
{
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
using Codec = std::unique_ptr<opj_codec_t, CodecDeleter>;
using Stream = std::unique_ptr<opj_stream_t, StreamDeleter>;
using DecodedImage = std::unique_ptr<opj_image_t, ImageDeleter>;

// Null when the library cannot create the stream. The stream only points at memory and does not
// free it, so the MemoryStream must outlive it; both callers declare it first, so it is destroyed
// after the stream.
Stream OpenStream(MemoryStream& memory, bool input)
{
    Stream stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE));
    if (stream)
    {
        opj_stream_set_user_data(stream.get(), &memory, nullptr);
        if (input)
        {
            opj_stream_set_user_data_length(stream.get(), memory.bytes.size());
            opj_stream_set_read_function(stream.get(), ReadMemory);
            opj_stream_set_skip_function(stream.get(), SkipMemory);
        }
        else
        {
            opj_stream_set_write_function(stream.get(), WriteMemory);
            opj_stream_set_skip_function(stream.get(), SkipMemoryForWrite);
        }
        opj_stream_set_seek_function(stream.get(), SeekMemory);
    }
    return stream;
}

// The components used must be full resolution and cover the whole image,
// so every sample index below width x height lies inside each of them.
bool HasUsableComponents(const opj_image_t& image, uint32 used, uint32 width, uint32 height)
{
    for (uint32 i = 0; i < used; ++i)
    {
        const opj_image_comp_t& c = image.comps[i];
        // A precision of 0 would make the shift count prec - 1 in SampleToByte wrap around.
        // Subsampled components have dx or dy above 1.
        if (c.dx != 1 || c.dy != 1 || c.w != width || c.h != height || c.prec < 1 || c.prec > 31)
        {
            return false;
        }
    }
    return true;
}

// Signed samples are moved up by half their range so that the lowest becomes 0: with 8 bits, -128
// gives 0 and 127 gives 255. The 64-bit sum cannot overflow at the 31 bits allowed.
uint8 SampleToByte(const opj_image_comp_t& component, std::size_t index)
{
    int64 value = component.data[index];
    if (component.sgnd)
    {
        value += int64(1) << (component.prec - 1);
    }
    return imageImpl::ReduceToByte(value, component.prec);
}

} // namespace

Image DecodeJPEG2000(IReader& reader)
{
    MemoryStream memory;
    if (!imageImpl::ReadRemaining(reader, memory.bytes))
    {
        return {};
    }
    const Codec codec(opj_create_decompress(OPJ_CODEC_JP2));
    const Stream stream = OpenStream(memory, true);
    if (!codec || !stream)
    {
        return {};
    }
    SilenceCodec(codec.get());
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    parameters.decod_format = 1; // JP2 files
    if (!opj_setup_decoder(codec.get(), &parameters))
    {
        return {};
    }
    // A truncated code stream is an error, not a partly decoded picture.
    opj_decoder_set_strict_mode(codec.get(), OPJ_TRUE);
    opj_image_t* header = nullptr;
    const bool readHeader = opj_read_header(stream.get(), codec.get(), &header);
    // Takes ownership before the checks, so the image is released even when reading the header
    // failed.
    const DecodedImage decoded(header);
    // The corners are unsigned: without these comparisons the subtractions below could wrap to a
    // huge size.
    if (!readHeader || !decoded || decoded->numcomps == 0 || decoded->x1 <= decoded->x0 || decoded->y1 <= decoded->y0)
    {
        return {};
    }
    // Checked before decoding, which allocates every component.
    const uint32 width = decoded->x1 - decoded->x0;
    const uint32 height = decoded->y1 - decoded->y0;
    // From five components on, only the first four are used: counts of 1, 2, 3, 4 and 7 give 1, 2,
    // 3, 4 and 4.
    const uint32 used = decoded->numcomps >= 3 ? std::min<uint32>(decoded->numcomps, 4) : decoded->numcomps;
    if (width > Image::MaxSide || height > Image::MaxSide || !HasUsableComponents(*decoded, used, width, height))
    {
        return {};
    }
    if (!opj_decode(codec.get(), stream.get(), decoded.get()) || !opj_end_decompress(codec.get(), stream.get()))
    {
        return {};
    }
    // SampleToByte reads through these pointers unchecked, so a component without samples has to
    // stop here.
    for (uint32 i = 0; i < used; ++i)
    {
        if (!decoded->comps[i].data)
        {
            return {};
        }
    }
    Image image(width, height);
    const opj_image_comp_t* c = decoded->comps;
    std::size_t index = 0;
    for (Color& pixel : image)
    {
        if (used >= 3)
        {
            pixel = Color(SampleToByte(c[0], index), SampleToByte(c[1], index), SampleToByte(c[2], index),
                          used == 4 ? SampleToByte(c[3], index) : 255);
        }
        else
        {
            const uint8 grey = SampleToByte(c[0], index);
            pixel = Color(grey, grey, grey, used == 2 ? SampleToByte(c[1], index) : 255);
        }
        ++index;
    }
    return image;
}

bool EncodeJPEG2000(const Image& image, IWriter& writer, double rate)
{
    if (image.isEmpty())
    {
        return false;
    }
    opj_image_cmptparm_t components[4] = {};
    for (opj_image_cmptparm_t& component : components)
    {
        component.dx = 1;
        component.dy = 1;
        component.w = image.width();
        component.h = image.height();
        component.prec = 8;
        component.sgnd = 0;
    }
    const DecodedImage source(opj_image_create(4, components, OPJ_CLRSPC_SRGB));
    if (!source)
    {
        return false;
    }
    // opj_image_create sets up the components; the image area is left to the caller.
    source->x0 = 0;
    source->y0 = 0;
    source->x1 = image.width();
    source->y1 = image.height();
    // Marks the fourth component as opacity rather than another colour.
    source->comps[3].alpha = 1;
    std::size_t index = 0;
    for (const Color& pixel : image)
    {
        source->comps[0].data[index] = pixel.r;
        source->comps[1].data[index] = pixel.g;
        source->comps[2].data[index] = pixel.b;
        source->comps[3].data[index] = pixel.a;
        ++index;
    }

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    // Makes the encoder allot the data by tcp_rates, of which the single layer uses the first
    // entry. tcp_mct below turns on the colour transform for red, green and blue; alpha is coded
    // without it.
    parameters.cp_disto_alloc = 1;
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = static_cast<float>(std::clamp(rate, 0.0, 1000.0));
    parameters.cod_format = 1; // JP2 files
    parameters.tcp_mct = 1;
    // The library refuses more resolution levels than the smaller side can
    // halve into, which would make small images unsavable.
    const uint32 smaller = std::min(image.width(), image.height());
    int levels = 1;
    // Adds a level for each halving that leaves at least one pixel, up to the library's default. A
    // smaller side of 5 gives 2, then 1, then 0, so 3 levels; a side of 1 keeps 1.
    while (levels < parameters.numresolution && (smaller >> levels) > 0)
    {
        ++levels;
    }
    parameters.numresolution = levels;

    const Codec codec(opj_create_compress(OPJ_CODEC_JP2));
    MemoryStream memory;
    const Stream stream = OpenStream(memory, false);
    if (!codec || !stream)
    {
        return false;
    }
    SilenceCodec(codec.get());
    // The library requires this order, and the first failure skips the rest. The data in memory is
    // a complete file only after opj_end_compress.
    if (!opj_setup_encoder(codec.get(), &parameters, source.get()) ||
        !opj_start_compress(codec.get(), source.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get()))
    {
        return false;
    }
    return imageImpl::WriteAll(writer, memory.bytes.data(), memory.bytes.size());
}

} // namespace sorv

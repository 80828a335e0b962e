/*
 * Decodes MP3 data into 16-bit stereo samples through libmpg123, whose entry points are resolved
 * at run time into one table. Until init has succeeded, decode returns an empty Wave. A decode
 * goes over the reader twice: the handle first pulls data through the read and seek callbacks to
 * scan for the length, then is reopened as a feed and given blocks by hand. The scanned length,
 * bounded by DecodeCapacity, fixes the size of the result: surplus frames are dropped and missing
 * ones filled up.
 */
#include "engine/audio/CMP3.hpp"

#include "engine/audio/DecodeCapacity.hpp"
#include "engine/audio/ReaderCallbacks.hpp"
#include "engine/core/Logger.hpp"

#include <mpg123.h>

#include <algorithm>
#include <new>

namespace sorv {

// The entry points, typed from the library's own declarations (the plain
// names, with 64-bit offsets on this platform).
struct CMP3::Functions
{
    // decltype names the type without evaluating the expression, so these members need no linking
    // against the library.
    decltype(&mpg123_init) init = nullptr;
    decltype(&mpg123_new) create = nullptr;
    decltype(&mpg123_delete) destroy = nullptr;
    decltype(&mpg123_exit) exit = nullptr;
    decltype(&mpg123_param) param = nullptr;
    decltype(&mpg123_rates) rates = nullptr;
    decltype(&mpg123_format_none) formatNone = nullptr;
    decltype(&mpg123_format) format = nullptr;
    decltype(&mpg123_open_feed) openFeed = nullptr;
    decltype(&mpg123_feed) feed = nullptr;
    decltype(&mpg123_decode_frame) decodeFrame = nullptr;
    decltype(&mpg123_getformat) getFormat = nullptr;
    decltype(&mpg123_scan) scan = nullptr;
    decltype(&mpg123_length) length = nullptr;
    decltype(&mpg123_open) open = nullptr;
    decltype(&mpg123_open_handle) openHandle = nullptr;
    decltype(&mpg123_replace_reader_handle) replaceReaderHandle = nullptr;
    decltype(&mpg123_close) close = nullptr;
    decltype(&mpg123_info) info = nullptr;
};

namespace {

// The samples of one MPEG audio frame at most.
constexpr std::size_t MaxFrameSamples = 1152;

constexpr std::size_t FeedBytes = 65536;

// The handle is the pointer decode gave to openHandle, so it has to be an IReader.
ssize_t ReadCallback(void* handle, void* buffer, size_t count)
{
    return static_cast<ssize_t>(reader_callbacks::Read(*static_cast<IReader*>(handle), buffer, count));
}

off_t SeekCallback(void* handle, off_t offset, int whence)
{
    return static_cast<off_t>(reader_callbacks::Seek(*static_cast<IReader*>(handle), offset, whence));
}

// The reader belongs to the caller of decode, so closing the handle leaves it alone.
void CleanupCallback(void*)
{
}

// All or nothing: the chain stops at the first missing symbol and leaves the later pointers null.
bool Resolve(const platform::DynamicLibrary& l, CMP3::Functions& f)
{
    return l.resolve("mpg123_init", f.init) && l.resolve("mpg123_new", f.create) &&
           l.resolve("mpg123_delete", f.destroy) && l.resolve("mpg123_exit", f.exit) &&
           l.resolve("mpg123_param", f.param) && l.resolve("mpg123_rates", f.rates) &&
           l.resolve("mpg123_format_none", f.formatNone) && l.resolve("mpg123_format", f.format) &&
           l.resolve("mpg123_open_feed", f.openFeed) && l.resolve("mpg123_feed", f.feed) &&
           l.resolve("mpg123_decode_frame", f.decodeFrame) && l.resolve("mpg123_getformat", f.getFormat) &&
           l.resolve("mpg123_scan", f.scan) && l.resolve("mpg123_length", f.length) &&
           l.resolve("mpg123_open", f.open) && l.resolve("mpg123_open_handle", f.openHandle) &&
           l.resolve("mpg123_replace_reader_handle", f.replaceReaderHandle) && l.resolve("mpg123_close", f.close) &&
           l.resolve("mpg123_info", f.info);
}

// Deletes the decoder on every path.
class Decoder
{
public:
    // Keeps a reference to the table, which must outlive the decoder. The handle is null when
    // creation fails, so get() has to be checked.
    explicit Decoder(const CMP3::Functions& f) : m_f(f), m_handle(f.create(nullptr, nullptr)) {}
    ~Decoder()
    {
        if (m_handle)
        {
            m_f.close(m_handle);
            m_f.destroy(m_handle);
        }
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    mpg123_handle* get() const { return m_handle; }

private:
    const CMP3::Functions& m_f;
    mpg123_handle* m_handle;
};

bool Configure(const CMP3::Functions& f, mpg123_handle* h)
{
    // A negative limit lets the search for the next frame header run on through any amount of junk
    // instead of giving up.
    f.param(h, MPG123_RESYNC_LIMIT, -1, 0.0);
    // Quiet: the library would print its complaints about bad input to stderr.
    if (f.param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_SEEKBUFFER | MPG123_FUZZY | MPG123_QUIET, 0.0) != MPG123_OK ||
        f.param(h, MPG123_INDEX_SIZE, -1, 0.0) != MPG123_OK || f.formatNone(h) != MPG123_OK)
    {
        return false;
    }
    // formatNone has cleared every output format. Allowing just 16-bit mono and stereo at each
    // supported rate keeps the decoder to the two layouts Append can read.
    const long* rates = nullptr;
    size_t count = 0;
    f.rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
    {
        if (f.format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK)
        {
            return false;
        }
    }
    return true;
}

// Decoded 16-bit frames go after the ones before, up to the scanned length;
// anything past it is dropped.
void Append(Wave& wave, std::size_t length, const unsigned char* audio, size_t bytes, int channels)
{
    // A frame here is one sample per channel: 4608 bytes of stereo make 1152 frames.
    const std::size_t frames = bytes / (2 * static_cast<std::size_t>(channels));
    // The inner min keeps the unsigned subtraction from wrapping once the wave is full. With a
    // length of 1000 and 900 samples held, 1152 new frames are cut to 100.
    const std::size_t n = std::min(frames, length - std::min(length, wave.samples.size()));
    if (channels == 2)
    {
        // Stereo output is interleaved left and right, read in place as WaveSample, which must
        // therefore stay two 16-bit values without padding.
        const auto* first = reinterpret_cast<const WaveSample*>(audio);
        wave.samples.insert(wave.samples.end(), first, first + n);
        return;
    }
    // Mono is doubled into both channels.
    const auto* values = reinterpret_cast<const int16*>(audio);
    for (std::size_t i = 0; i < n; ++i)
    {
        wave.samples.push_back({values[i], values[i]});
    }
}

} // namespace

CMP3::CMP3(std::string soname) : m_soname(std::move(soname)), m_functions(std::make_unique<Functions>())
{
}

CMP3::~CMP3()
{
    // exit is set only after a successful init of the library. This body runs before m_library is
    // destroyed, so the function is still loaded when called.
    if (m_functions->exit)
    {
        m_functions->exit();
    }
}

bool CMP3::init()
{
    m_library = platform::DynamicLibrary(m_soname);
    if (!m_library.isOpen())
    {
        return false;
    }
    // A partly filled table is cleared, or the destructor could call exit for a library that was
    // never initialised.
    if (!Resolve(m_library, *m_functions))
    {
        *m_functions = {};
        return false;
    }
    if (m_functions->init() != MPG123_OK)
    {
        m_functions->exit = nullptr;
        return false;
    }
    Logger::Write(LogLevel::Info, u"MP3 デコーダーは libmpg123 を使用します。");
    m_available = true;
    return true;
}

Wave CMP3::decode(IReader& reader, SoundDamage* damage)
{
    if (!m_available)
    {
        return {};
    }
    const Functions& f = *m_functions;
    Decoder decoder(f);
    mpg123_handle* h = decoder.get();
    if (!h || !Configure(f, h) || f.replaceReaderHandle(h, ReadCallback, SeekCallback, CleanupCallback) != MPG123_OK ||
        !reader.isOpened())
    {
        return {};
    }
    if (f.openHandle(h, &reader) != MPG123_OK || f.scan(h) != MPG123_OK)
    {
        return {};
    }
    const off_t scanned = f.length(h);
    // The scan has moved the reader and used the handle in callback mode. Closing it, reopening it
    // as a feed and rewinding to 0 lets the second pass start from the first byte.
    f.close(h);
    // Below 1 covers both an empty stream and the library's negative error result.
    if (scanned < 1 || f.openFeed(h) != MPG123_OK || !reader.setPos(0))
    {
        return {};
    }
    // The scan counts what the file holds, but a forged count still cannot
    // reserve more than the input could decode to.
    const std::size_t length = DecodeCapacity(scanned, reader.size());
    Wave wave;
    Array<unsigned char> buffer;
    try
    {
        wave.reserve(static_cast<uint32>(length));
        buffer.resize(FeedBytes);
    }
    catch (const std::exception&)
    {
        return {};
    }

    long firstRate = 0;
    int channels = 2;
    bool fed = false;
    bool brokeOff = false;
    for (;;)
    {
        // One block can hold many MP3 frames, so the next is read only after the decoder has asked
        // for more. The end of the input leaves the loop without setting brokeOff; a loss is then
        // found by comparing lengths.
        if (!fed)
        {
            const int64 got = reader.read(buffer.data(), static_cast<int64>(FeedBytes));
            if (got <= 0 || f.feed(h, buffer.data(), static_cast<size_t>(got)) != MPG123_OK)
            {
                break;
            }
            fed = true;
        }
        off_t frame = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        const int r = f.decodeFrame(h, &frame, &audio, &bytes);
        if (r == MPG123_NEED_MORE)
        {
            fed = false;
            continue;
        }
        if (r == MPG123_NEW_FORMAT)
        {
            long rate = 0;
            int encoding = 0;
            f.getFormat(h, &rate, &channels, &encoding);
            // Only 16-bit output was allowed; a second rate would need a
            // second Wave, so the song ends where the rate changes.
            if (encoding != MPG123_ENC_SIGNED_16 || channels < 1 || channels > 2 ||
                (firstRate != 0 && rate != firstRate))
            {
                break;
            }
            // Zero means no rate seen yet. A later format report at the same rate may still change
            // channels, which the following Append calls use.
            if (firstRate == 0)
            {
                firstRate = rate;
                wave.setSamplingRate(static_cast<uint32>(std::clamp<long>(rate, 0, UINT32_MAX)));
            }
        }
        else if (r != MPG123_OK)
        {
            brokeOff = true;
            break;
        }
        if (audio && bytes > 0)
        {
            try
            {
                Append(wave, length, audio, bytes, channels);
            }
            catch (const std::bad_alloc&)
            {
                return {};
            }
        }
    }
    // What the scan counted and the decode did not give is silence.
    const std::size_t decoded = wave.samples.size();
    // A shortfall of up to one MPEG frame is tolerated. For a length of 100000, 98848 decoded
    // samples pass and 98847 are noted as damage.
    if (!wave.isEmpty() && (brokeOff || decoded + MaxFrameSamples < length))
    {
        NoteSoundDamage(damage, brokeOff ? u"the decoder breaks off" : u"the sound ends early", decoded,
                        static_cast<int64>(length), wave.samplingRate);
    }
    try
    {
        // Padding hides the shortfall, which is why decoded was taken beforehand.
        wave.resize(static_cast<uint32>(length));
    }
    catch (const std::exception&)
    {
        return {};
    }
    return wave;
}

} // namespace sorv

#pragma once
// An AVI file of one video stream, written as its frames come: the headers
// (avih, strh, strf), one chunk a frame in movi, and an idx1 that marks the
// key frames; the counts and sizes are put into the headers when it ends.
// Without the OpenDML extension a file ends at 2^31 - 1 bytes: a frame that
// would pass that is refused and the file stays whole.

#include "engine/core/IWriter.hpp"
#include "engine/core/Types.hpp"

#include <cstddef>
#include <vector>

namespace sorv {

struct AVIVideoFormat
{
    // The stream header's handler, "DIB " for frames stored as they are.
    char handler[4] = {'D', 'I', 'B', ' '};
    // BITMAPINFOHEADER's biCompression: 0 (BI_RGB) or a FourCC.
    uint32 compression = 0;
    uint16 bitCount = 24;
    int32 width = 0;
    // Positive: bottom-up rows (as BI_RGB stores them).
    int32 height = 0;
    uint32 imageSize = 0;
    uint32 scale = 1;
    uint32 rate = 30;
};

class AVIFileWriter
{
public:
    static constexpr int64 MaxFileSize = 0x7FFFFFFF;

    // Tests set a smaller limit.
    explicit AVIFileWriter(int64 maxFileSize = MaxFileSize) : m_maxFileSize(maxFileSize) {}

    // Writes the headers at the writer's position 0. The writer must outlive
    // this and be seekable.
    [[nodiscard]] bool begin(IWriter& writer, const AVIVideoFormat& format);
    // One frame's bytes; false when the file would grow past MaxFileSize or
    // the writer refused them.
    [[nodiscard]] bool writeFrame(const void* data, std::size_t size, bool key);
    // The index and the sizes; false when a write failed on the way.
    [[nodiscard]] bool finish();

    bool isStarted() const { return m_writer != nullptr; }
    uint32 frameCount() const { return static_cast<uint32>(m_index.size()); }

private:
    struct IndexEntry
    {
        uint32 offset;
        uint32 size;
        bool key;
    };

    bool put(const std::vector<uint8>& bytes);
    bool patch(int64 position, uint32 value);

    int64 m_maxFileSize;
    IWriter* m_writer = nullptr;
    AVIVideoFormat m_format;
    std::vector<IndexEntry> m_index;
    uint32 m_largestFrame = 0;
    // Where the next chunk goes.
    int64 m_end = 0;
    bool m_failed = false;
};

} // namespace sorv

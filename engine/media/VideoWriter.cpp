/*
 * Forwards a shared handle's calls to one of two back ends, chosen by codec index at each open.
 * The handle and its copies hold the same CVideoWriter, so opening or closing through one shows in
 * all of them. Until an open has made a back end, the calls answer false, 0 or an empty size.
 */
#include "engine/media/VideoWriter.hpp"

#include "engine/audio/ISorvantMF.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/media/VideoWriterAVI.hpp"
#include "engine/media/VideoWriterMF.hpp"

namespace sorv {

namespace {

constexpr int32 FirstEncodedCodec = 7;

// The media component's service; null without one (then only the
// uncompressed AVI opens).
const platform::media::MediaService* MediaServiceOfEngine()
{
    MFFunctions functions;
    ISorvantMF* mf = SorvantEngine::Instance() ? SorvantEngine::GetMF() : nullptr;
    // Null when there is no engine, no media component, or the component cannot give its
    // functions.
    return mf && mf->functions(&functions) ? functions.service : nullptr;
}

} // namespace

class VideoWriter::CVideoWriter
{
public:
    bool open(const FilePath& path, const Point& size, int32 codec, int32 scale, int32 rate)
    {
        // Comes before the codec test, so even an open refused for a negative index ends the file
        // in progress.
        if (m_backEnd)
        {
            m_backEnd->close();
        }
        if (codec < 0)
        {
            return false;
        }
        const platform::media::MediaService* service = MediaServiceOfEngine();
        if (codec < FirstEncodedCodec)
        {
            m_backEnd = std::make_unique<VideoWriterAVI>(service);
        }
        else
        {
            m_backEnd = std::make_unique<VideoWriterMF>(service);
        }
        // The new back end stays in place when this fails, and later calls then get their answers
        // from it.
        return m_backEnd->open(path, size, codec, scale, rate);
    }
    bool close() { return m_backEnd && m_backEnd->close(); }
    bool isOpened() const { return m_backEnd && m_backEnd->isOpened(); }
    Point size() const { return m_backEnd ? m_backEnd->size() : Point{0, 0}; }
    bool writeFrame(const Image& image)
    {
        // Asking the back end for its own next index makes this the same as the indexed call
        // without a gap.
        return m_backEnd && m_backEnd->writeFrame(image, m_backEnd->nextFrameIndex());
    }
    bool writeFrame(const Image& image, int64 frameIndex)
    {
        return m_backEnd && m_backEnd->writeFrame(image, frameIndex);
    }
    int64 nextFrameIndex() const { return m_backEnd ? m_backEnd->nextFrameIndex() : 0; }

private:
    std::unique_ptr<VideoWriterBackEnd> m_backEnd;
};

VideoWriter::VideoWriter() : m_impl(std::make_shared<CVideoWriter>())
{
}

VideoWriter::VideoWriter(const FilePath& path, const Point& size, int32 codec, int32 scale, int32 rate) : VideoWriter()
{
    // A constructor has no result to return; isOpened tells whether this worked.
    static_cast<void>(open(path, size, codec, scale, rate));
}

bool VideoWriter::open(const FilePath& path, const Point& size, int32 codec, int32 scale, int32 rate)
{
    return m_impl->open(path, size, codec, scale, rate);
}

bool VideoWriter::close()
{
    return m_impl->close();
}

bool VideoWriter::isOpened() const
{
    return m_impl->isOpened();
}

Point VideoWriter::size() const
{
    return m_impl->size();
}

bool VideoWriter::writeFrame(const Image& image)
{
    return m_impl->writeFrame(image);
}

bool VideoWriter::writeFrame(const Image& image, int64 frameIndex)
{
    return m_impl->writeFrame(image, frameIndex);
}

int64 VideoWriter::nextFrameIndex() const
{
    return m_impl->nextFrameIndex();
}

} // namespace sorv

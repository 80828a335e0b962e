#include "engine/media/TemporaryWave.hpp"

#include "engine/audio/WAVECodec.hpp"
#include "engine/core/IWriter.hpp"
#include "platform/system/ExclusiveFile.hpp"

namespace sorv {

namespace {

// The WAV encoder writes its header and then the samples in one piece, so
// the file's own writes need no buffer.
class FileWriter final : public IWriter
{
public:
    explicit FileWriter(platform::PosixFile& file) : m_file(file) {}
    bool isOpened() const override { return m_file.isOpen(); }
    int64 size() override { return m_file.size(); }
    int64 getPos() override { return m_file.tell(); }
    bool setPos(int64 pos) override { return pos >= 0 && pos <= m_file.size() && m_file.seek(pos) == pos; }
    std::size_t write(const void* src, std::size_t size) override { return m_file.write(src, size); }
    using IWriter::write;

private:
    platform::PosixFile& m_file;
};

} // namespace

TemporaryWave WriteTemporaryWave(const Wave& wave, const FilePath& path)
{
    platform::PosixFile file = platform::CreateExclusiveFile(ToUTF8(path));
    if (!file.isOpen())
    {
        return TemporaryWave::NameTaken;
    }
    FileWriter writer(file);
    const bool written = EncodeWAVE(wave, writer, WAVEFormat::Signed16);
    return file.close() && written ? TemporaryWave::Written : TemporaryWave::WriteFailed;
}

} // namespace sorv

/*
 * Creates the file exclusively before any encoding, so a name that cannot be had costs no work,
 * then builds the whole 16-bit WAV in memory and writes it in one call.
 */
#include "engine/audio/TemporaryWave.hpp"

#include "engine/audio/WAVECodec.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "platform/system/ExclusiveFile.hpp"

namespace sorv {

TemporaryWave WriteTemporaryWave(const Wave& wave, const FilePath& path)
{
    platform::PosixFile file = platform::CreateExclusiveFile(ToUTF8(path));
    if (!file.isOpen())
    {
        return TemporaryWave::NameTaken;
    }
    MemoryWriter encoded;
    if (!EncodeWAVE(wave, encoded, WAVEFormat::Signed16))
    {
        return TemporaryWave::WriteFailed;
    }
    const ByteArray bytes = encoded.takeBytes();
    const auto size = static_cast<std::size_t>(bytes.size());
    const bool written = file.write(bytes.data(), size) == size;
    // close() comes first in the condition so that it runs even after a short write.
    return file.close() && written ? TemporaryWave::Written : TemporaryWave::WriteFailed;
}

} // namespace sorv

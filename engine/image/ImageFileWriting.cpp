/*
 * Runs the encoder against memory and opens the target only after it has succeeded, so a failed
 * encode returns before the file at the path is touched.
 */
#include "engine/image/ImageFileWriting.hpp"

#include "engine/core/BinaryWriter.hpp"
#include "engine/core/MemoryWriter.hpp"

namespace sorv::imageImpl {

bool WriteImageFile(const FilePath& path, const std::function<bool(IWriter&)>& encode)
{
    MemoryWriter memory;
    if (!encode(memory))
    {
        return false;
    }
    const ByteArray bytes = memory.takeBytes();
    BinaryWriter file(path, OpenMode::Replace);
    if (!file.isOpened())
    {
        return false;
    }
    const bool written =
        file.write(bytes.data(), static_cast<std::size_t>(bytes.size())) == static_cast<std::size_t>(bytes.size());
    // close() stands first so that it runs even after a short write; both results must be good for
    // the save to count.
    return file.close() && written;
}

} // namespace sorv::imageImpl

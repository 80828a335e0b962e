/*
 * Opens a module file, accepts its table only when the version matches, and keeps the result of
 * the first open for the rest of the run. Failure is a null table, so callers test the pointer
 * before using it.
 */
#include "engine/image/ImageCvModule.hpp"

#include "engine/core/Logger.hpp"
#include "platform/system/OwnModule.hpp"

namespace sorv::imageImpl {

const ImageCvTable* OpenImageCv(const std::string& fileName)
{
    std::string error;
    const auto* table = static_cast<const ImageCvTable*>(platform::OpenOwnModule(fileName, error));
    // Only the version field is read before the table is accepted, because another version may lay
    // out the rest differently.
    if (table != nullptr && table->version != ImageCvVersion)
    {
        error =
            fileName + ": version " + std::to_string(table->version) + ", expected " + std::to_string(ImageCvVersion);
        table = nullptr;
    }
    if (table == nullptr)
    {
        Logger::Write(LogLevel::Error,
                      u"画像処理モジュールを開けないため、画像の拡大縮小と BMP・TGA・PPM の読み込みは使えません: " +
                          FromUTF8(error));
    }
    return table;
}

const ImageCvTable* ImageCv()
{
    // A local static is initialised once even when threads arrive together; a null result is kept
    // too, so a failed open is not tried again.
    static const ImageCvTable* const table = OpenImageCv(ImageCvModuleFile);
    return table;
}

} // namespace sorv::imageImpl

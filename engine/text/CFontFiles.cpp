// Font files: the built-in typefaces installed into the data folder (or
// kept in memory when it cannot be written), files and bytes registered for
// this process only, and the null font.

#include "engine/core/BinaryReader.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/ZIPReader.hpp"
#include "engine/text/BuiltinFonts.hpp"
#include "engine/text/CFont.hpp"

namespace sorv {

bool CFont::init()
{
    m_backend = m_makeBackend ? m_makeBackend() : nullptr;
    if (m_backend)
    {
        for (std::size_t i = 0; i < BuiltinFontCount; ++i)
        {
            installBuiltin(i);
        }
    }
    std::shared_ptr<FontData> null = makeFont(u"Meiryo", 24, 0);
    if (!null)
    {
        Logger::Write(LogLevel::Fail, u"CFont: Null Font の作成に失敗しました。");
        return false;
    }
    m_fonts.addNull(std::move(null));
    return true;
}

void CFont::installBuiltin(std::size_t index)
{
    const FilePath path = BuiltinFontPath(index);
    const std::vector<std::string> aliases{ToUTF8(BuiltinFontFamilies[index])};
    // A font installed by an earlier start registers without its archive,
    // which is opened (its bytes read whole) only to install it.
    const bool reinstall = FileSystem::Exists(path);
    if (reinstall && registerFile(path, aliases))
    {
        return;
    }
    const ZIPReader archive(u"/" + Format(uint32(BuiltinFontResourceBase + index)));
    if (!archive.isOpened())
    {
        return;
    }
    if (reinstall)
    {
        // A file that cannot be read (cut short, say) is installed again once.
        m_registeredFiles.erase(path);
    }
    const String name(BuiltinFontFiles[index]);
    if (archive.extract(0, EngineDataDirectory() + u"fonts/") && FileSystem::Exists(path))
    {
        // registerFile logs its own failure; the family is then unavailable.
        static_cast<void>(registerFile(path, aliases));
        return;
    }
    // A data folder that cannot be written (read-only, full, a home that
    // does not exist) still leaves the face for this run, from memory, so
    // text measures as it does with the file.
    Array<uint8> bytes;
    if (archive.read(0, bytes) && m_backend->addFontMemory(std::move(bytes), aliases))
    {
        Logger::Write(LogLevel::Warning,
                      u"フォント " + name + u": インストールできないため、メモリから読み込みました。");
    }
    else if (!reinstall)
    {
        Logger::Write(LogLevel::Fail, u"フォント " + name + u": インストールに失敗しました。");
    }
}

bool CFont::registerFontFile(const FilePath& path)
{
    return registerFile(path, {});
}

bool CFont::registerFile(const FilePath& path, const std::vector<std::string>& aliases)
{
    if (m_registeredFiles.contains(path))
    {
        Logger::Write(LogLevel::Warning, u"フォント \"" + path + u"\" はすでにシステムに登録されています。");
        return true;
    }
    if (FileSystem::IsEmbedded(path))
    {
        BinaryReader reader(path);
        return registerFontFromReader(reader);
    }
    if (!m_backend || !m_backend->addFontFile(ToUTF8(path), aliases))
    {
        Logger::Write(LogLevel::Fail, u"システムに登録しようとしたフォント \"" + path + u"\" が見つかりませんでした。");
        return false;
    }
    m_registeredFiles.insert(path);
    return true;
}

bool CFont::registerFontFromReader(IReader& reader)
{
    if (reader.isOpened() && m_backend)
    {
        const int64 size = reader.size() - reader.getPos();
        std::vector<uint8> bytes(size > 0 ? std::size_t(size) : 0);
        const int64 read = bytes.empty() ? 0 : reader.read(bytes.data(), int64(bytes.size()));
        bytes.resize(read > 0 ? std::size_t(read) : 0);
        if (!bytes.empty() && m_backend->addFontMemory(std::move(bytes), {}))
        {
            return true;
        }
    }
    Logger::Write(LogLevel::Fail, u"IReader からのフォントのシステム登録に失敗しました。");
    return false;
}

} // namespace sorv

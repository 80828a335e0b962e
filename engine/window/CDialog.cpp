/*
 * Shows the file, colour, folder and font dialogs for a thread that waits for the answer. Each get
 * method goes through await, which hands the notifier a request kind, a function that stores the
 * arguments in members and one that copies the result out. The matching run method, called in
 * between, reads those members, shows the dialog and leaves its answer in a result member. An
 * empty result covers a cancelled dialog, one that cannot be shown and a missing notifier.
 */
#include "engine/window/CDialog.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/window/FilterList.hpp"
#include "engine/window/ISorvantNotifier.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/UIRequestKind.hpp"
#include "platform/window/NativeWindow.hpp"

namespace sorv {

namespace {

namespace pd = platform::dialogs;

constexpr uint32 White = 0x00FFFFFF;
constexpr const char16_t* FontFace = u"メイリオ";
constexpr int32 FontPixelHeight = 16;

Optional<FilePath> FullPathOf(const std::optional<std::string>& chosen)
{
    if (!chosen)
    {
        return {};
    }
    return FileSystem::FullPath(FromUTF8(*chosen));
}

} // namespace

CDialog::CDialog(pd::DialogBackend& dialogs) : m_dialogs(dialogs)
{
    m_customColors.fill(White);
}

bool CDialog::init()
{
    ISorvantWindow* window = SorvantEngine::GetWindow();
    m_window = window ? window->getHWND() : nullptr;
    return m_window != nullptr;
}

bool CDialog::canShow(StringView dialog)
{
    if (m_dialogs.available())
    {
        return true;
    }
    Logger::Write(LogLevel::Warning, FormatWith(u"ディスプレイがないため、{}を表示できません。", dialog));
    return false;
}

pd::OwnerWindow CDialog::owner() const
{
    // Zero stands for no owner, when init found no window or the window no longer exists.
    return m_window && m_window->exists() ? m_window->backend().systemWindowId() : 0;
}

pd::FileDialogRequest CDialog::fileRequest(const String& title, const String& filter) const
{
    pd::FileDialogRequest request;
    request.title = ToUTF8(title);
    for (const FileFilter& each : FilterList::FromPairs(filter))
    {
        request.filters.push_back({ToUTF8(each.description), ToUTF8(each.pattern)});
    }
    request.initialFolder = ToUTF8(m_initialDirectory);
    request.owner = owner();
    return request;
}

void CDialog::await(int32 kind, const std::function<void()>& storeArguments, const std::function<void()>& takeResult)
{
    if (ISorvantNotifier* notifier = SorvantEngine::GetNotifier())
    {
        notifier->send(kind, storeArguments, takeResult);
    }
}

void CDialog::runOpenDialog()
{
    // Reset first, so a dialog that cannot be shown does not hand back the previous answer.
    m_openResult.reset();
    if (canShow(u"ファイルを開くダイアログ"))
    {
        m_openResult = FullPathOf(m_dialogs.openFile(fileRequest(m_openTitle, m_openFilter)));
    }
}

Optional<FilePath> CDialog::getOpenPath(const String& title, const String& filter, const String& initialFolder)
{
    Optional<FilePath> result;
    await(
        UIRequestKind::OpenFile,
        [&]
        {
            m_openTitle = title;
            // Callers may separate the filter's parts with line breaks: "Images", a line break and
            // "*.png" are stored with a NUL between them, and fileRequest splits the text with
            // FilterList::FromPairs.
            m_openFilter = filter.replaced(u'\n', u'\0');
            // The open, save and folder dialogs share this member, so each request overwrites the
            // folder of the one before.
            m_initialDirectory = initialFolder;
        },
        [&] { result = m_openResult; });
    return result;
}

void CDialog::runSaveDialog()
{
    m_saveResult.reset();
    if (canShow(u"名前を付けて保存ダイアログ"))
    {
        m_saveResult = FullPathOf(m_dialogs.saveFile(fileRequest(m_saveTitle, m_saveFilter)));
    }
}

Optional<FilePath> CDialog::getSavePath(const String& title, const String& filter, const String& initialFolder)
{
    Optional<FilePath> result;
    await(
        UIRequestKind::SaveFile,
        [&]
        {
            m_saveTitle = title;
            m_saveFilter = filter.replaced(u'\n', u'\0');
            m_initialDirectory = initialFolder;
        },
        [&] { result = m_saveResult; });
    return result;
}

void CDialog::runColorDialog()
{
    if (!canShow(u"色の選択ダイアログ"))
    {
        m_colorResult.reset();
        return;
    }
    pd::ColorDialogRequest request;
    request.owner = owner();
    request.customColors = m_customColors;
    const std::optional<uint32> chosen = m_dialogs.chooseColor(request);
    // Taken back before the check for an answer, so the custom colours in the request are kept
    // even when the dialog is cancelled.
    m_customColors = request.customColors;
    if (!chosen)
    {
        m_colorResult.reset();
        return;
    }
    // The low byte is red: 0x00FF8040 gives red 64, green 128 and blue 255. The top byte is
    // ignored and alpha is fixed at 255.
    m_colorResult = Color(static_cast<uint8>(*chosen & 0xFF), static_cast<uint8>((*chosen >> 8) & 0xFF),
                          static_cast<uint8>((*chosen >> 16) & 0xFF), 255);
}

Optional<Color> CDialog::getColor()
{
    Optional<Color> result;
    await(UIRequestKind::Color, {}, [&] { result = m_colorResult; });
    return result;
}

void CDialog::runFolderDialog()
{
    m_folderResult.reset();
    if (canShow(u"フォルダーの選択ダイアログ"))
    {
        m_folderResult = FullPathOf(m_dialogs.chooseFolder({ToUTF8(m_initialDirectory)}));
    }
}

Optional<FilePath> CDialog::getFolder(const FilePath& initialFolder)
{
    Optional<FilePath> result;
    // Linux paths keep their "/" separators; "\" is an ordinary character.
    const FilePath absolute = initialFolder.isEmpty() ? FilePath() : FileSystem::FullPath(initialFolder);
    // The path is absolute by now, or still empty when no folder was given, since FullPath is
    // skipped for an empty one.
    await(
        UIRequestKind::Folder, [&] { m_initialDirectory = absolute; }, [&] { result = m_folderResult; });
    return result;
}

void CDialog::runFontDialog()
{
    m_fontResult.reset();
    if (!canShow(u"フォントの選択ダイアログ"))
    {
        return;
    }
    pd::FontDialogRequest request;
    request.owner = owner();
    // The dialog opens on this face and height each time; the last choice is not carried over.
    request.face = ToUTF8(FontFace);
    request.pixelHeight = FontPixelHeight;
    if (const std::optional<pd::FontDialogAnswer> chosen = m_dialogs.chooseFont(request))
    {
        constexpr int32 Bold = 700;
        // Bold counts 1 and italic 2: weight 700 with italic gives 3, weight 400 upright gives 0.
        const int32 style = (chosen->weight >= Bold ? 1 : 0) | (chosen->italic ? 2 : 0);
        // The platform answers in tenths of a point: 120 becomes 12.
        m_fontResult = FontChoice{FromUTF8(chosen->face), chosen->pointSizeTenths / 10, style};
    }
}

Optional<FontChoice> CDialog::getFont()
{
    Optional<FontChoice> result;
    await(UIRequestKind::Font, {}, [&] { result = m_fontResult; });
    return result;
}

} // namespace sorv

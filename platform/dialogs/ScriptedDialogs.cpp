/*
 * Plays the user for dialog requests: answers are queued beforehand, and each request that finds
 * the backend available is recorded and looks at the front of the queue. The request methods
 * describe themselves in a ShownDialog and hand it to take, which does the recording and the
 * matching. Answers are used in the order they were queued, so a script has to follow the order of
 * the requests. One mutex guards the queue, the records and the flags; m_changed links a request
 * held open on one thread with waitUntilShown and closeOpen on another.
 */
#include "platform/dialogs/ScriptedDialogs.hpp"

#include "platform/dialogs/FilePatterns.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"

namespace sorv::platform::dialogs {

void ScriptedDialogs::queue(Answer answer)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(std::move(answer));
}

void ScriptedDialogs::pressButton(int id)
{
    Answer answer;
    answer.kind = AnswerKind::Button;
    answer.button = id;
    queue(std::move(answer));
}

void ScriptedDialogs::closeBox()
{
    queue(Answer{});
}

// The filter index matters to saveFile alone, where it picks the filter that completes the path.
void ScriptedDialogs::choosePath(std::string path, std::size_t filterIndex)
{
    Answer answer;
    answer.kind = AnswerKind::Path;
    answer.path = std::move(path);
    answer.filterIndex = filterIndex;
    queue(std::move(answer));
}

// Without custom colours the request keeps its own.
void ScriptedDialogs::chooseColor(std::uint32_t colorValue, std::optional<CustomColors> customColors)
{
    Answer answer;
    answer.kind = AnswerKind::Color;
    answer.color = colorValue;
    answer.customColors = customColors;
    queue(std::move(answer));
}

void ScriptedDialogs::chooseFont(FontDialogAnswer font)
{
    Answer answer;
    answer.kind = AnswerKind::Font;
    answer.font = std::move(font);
    queue(std::move(answer));
}

void ScriptedDialogs::keepOpen()
{
    Answer answer;
    answer.kind = AnswerKind::KeepOpen;
    queue(std::move(answer));
}

void ScriptedDialogs::setAvailable(bool available)
{
    std::lock_guard lock(m_mutex);
    // A dialog already held open goes on waiting; this does not close it.
    m_available = available;
}

std::vector<ShownDialog> ScriptedDialogs::shown() const
{
    std::lock_guard lock(m_mutex);
    return m_shown;
}

void ScriptedDialogs::waitUntilShown(std::size_t count) const
{
    std::unique_lock lock(m_mutex);
    // Counts every dialog recorded so far, not those since the call: after two, waiting for the
    // next takes a count of 3.
    m_changed.wait(lock, [&] { return m_shown.size() >= count; });
}

void ScriptedDialogs::closeOpen()
{
    std::lock_guard lock(m_mutex);
    // With nothing held open this has no lasting effect, since take sets the flag again for the
    // next dialog it holds.
    m_keptOpen = false;
    // waitUntilShown waits on the same condition, so waking a single waiter could miss the held
    // dialog.
    m_changed.notify_all();
}

std::size_t ScriptedDialogs::unansweredCount() const
{
    std::lock_guard lock(m_mutex);
    return m_answers.size();
}

bool ScriptedDialogs::available()
{
    std::lock_guard lock(m_mutex);
    return m_available;
}

// Empty when the backend is unavailable, when a held dialog was closed, or when the front answer
// is missing or of neither kind. An answer of the wrong kind stays queued, blocks those behind it
// and shows in unansweredCount.
std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(ShownDialog shown, AnswerKind kind, AnswerKind other)
{
    std::unique_lock lock(m_mutex);
    if (!m_available)
    {
        return std::nullopt;
    }
    // Recorded before an answer is looked for, so a dialog that is held open or finds no answer
    // still counts as shown.
    m_shown.push_back(std::move(shown));
    m_changed.notify_all();
    if (!m_answers.empty() && m_answers.front().kind == AnswerKind::KeepOpen)
    {
        m_answers.pop_front();
        // Set under the same lock as the record. A thread in waitUntilShown cannot go on until the
        // wait below releases the mutex, so its closeOpen cannot come before the flag is set and
        // be lost.
        m_keptOpen = true;
        m_changed.wait(lock, [this] { return !m_keptOpen; });
        return std::nullopt;
    }
    if (m_answers.empty() || (m_answers.front().kind != kind && m_answers.front().kind != other))
    {
        return std::nullopt;
    }
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

int ScriptedDialogs::messageBox(const MessageBoxRequest& request)
{
    ShownDialog shown;
    shown.kind = DialogKind::MessageBox;
    shown.title = request.caption;
    shown.text = request.text;
    shown.style = request.style;
    shown.buttons = ButtonsOf(request.style);
    shown.defaultButton = DefaultButtonOf(request.style, shown.buttons.size());
    // Copied because shown is moved into take, and the closing answer still needs the buttons.
    const std::vector<MessageBoxButton> buttons = shown.buttons;
    // Asked separately, as an empty result from take would otherwise read as a closed box instead
    // of Failed.
    if (!available())
    {
        return MessageBoxId::Failed;
    }
    const std::optional<Answer> answer = take(std::move(shown), AnswerKind::Button, AnswerKind::Close);
    // A Yes/No box with an empty queue answers Close (8); with pressButton(6) queued it answers 6.
    // The id is not checked against the buttons shown.
    return answer && answer->kind == AnswerKind::Button ? answer->button : ClosedAnswerOf(buttons);
}

std::optional<std::string> ScriptedDialogs::takePath(DialogKind kind, const FileDialogRequest& request)
{
    ShownDialog shown;
    shown.kind = kind;
    shown.title = request.title;
    shown.filters = request.filters;
    shown.initialFolder = request.initialFolder;
    shown.owner = request.owner;
    // take accepts either of two kinds; the same one twice leaves a single choice.
    const std::optional<Answer> answer = take(std::move(shown), AnswerKind::Path, AnswerKind::Path);
    if (!answer)
    {
        return std::nullopt;
    }
    // An index past the filters leaves the path as scripted, and so does a request without
    // filters.
    if (kind == DialogKind::SaveFile && answer->filterIndex < request.filters.size())
    {
        return WithPatternExtension(answer->path, request.filters[answer->filterIndex].patterns);
    }
    return answer->path;
}

std::optional<std::string> ScriptedDialogs::openFile(const FileDialogRequest& request)
{
    return takePath(DialogKind::OpenFile, request);
}

std::optional<std::string> ScriptedDialogs::saveFile(const FileDialogRequest& request)
{
    return takePath(DialogKind::SaveFile, request);
}

std::optional<std::string> ScriptedDialogs::chooseFolder(const FolderDialogRequest& request)
{
    // Borrows the file request to share takePath; the title, filters and owner keep their defaults
    // in the record.
    FileDialogRequest asFile;
    asFile.initialFolder = request.initialFolder;
    return takePath(DialogKind::Folder, asFile);
}

std::optional<std::uint32_t> ScriptedDialogs::chooseColor(ColorDialogRequest& request)
{
    ShownDialog shown;
    shown.kind = DialogKind::Color;
    shown.owner = request.owner;
    shown.customColors = request.customColors;
    const std::optional<Answer> answer = take(std::move(shown), AnswerKind::Color, AnswerKind::Color);
    if (!answer)
    {
        return std::nullopt;
    }
    if (answer->customColors)
    {
        request.customColors = *answer->customColors;
    }
    return answer->color;
}

std::optional<FontDialogAnswer> ScriptedDialogs::chooseFont(const FontDialogRequest& request)
{
    ShownDialog shown;
    shown.kind = DialogKind::Font;
    shown.owner = request.owner;
    shown.face = request.face;
    shown.pixelHeight = request.pixelHeight;
    const std::optional<Answer> answer = take(std::move(shown), AnswerKind::Font, AnswerKind::Font);
    if (!answer)
    {
        return std::nullopt;
    }
    // The request's face and height are recorded but do not shape the answer.
    return answer->font;
}

} // namespace sorv::platform::dialogs

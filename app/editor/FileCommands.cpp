// The file commands (new, open, save, save as), the header editor, the
// simulator launch and the question before the program ends.
#include "app/editor/Editor.hpp"

#include "app/editor/EditorMessageBox.hpp"
#include "app/editor/HeaderCheck.hpp"
#include "app/editor/HeaderFields.hpp"
#include "app/editor/OpenErrorText.hpp"
#include "app/editor/SimulatorLaunch.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/ProgramFile.hpp"
#include "engine/window/Dialog.hpp"
#include "engine/window/MessageBox.hpp"

#include <algorithm>

namespace fumenta {

using sorv::MessageBoxButtons;
using sorv::MessageBoxResult;
using sorv::ScoreHeader;

namespace {

constexpr const char16_t* UnsavedQuestion = u"譜面が変更されています。保存しますか？";
constexpr const char16_t* SaveFailedText = u"譜面を保存できませんでした。";
constexpr const char16_t* SavedWithoutText =
    u"譜面を保存しましたが、ファイルに書けないノート{}個とテンポ変更{}個は保存されていません。";
constexpr const char16_t* SavedButText = u"譜面を保存しましたが、";
constexpr const char16_t* SavedHeaderCutText = u"ヘッダの{}項目はファイルに書ける部分だけが保存されています。";
constexpr const char16_t* SimulatorMissingText = u"シミュレーターが存在しません。";
constexpr const char16_t* OpenTitle = u"開く";
constexpr const char16_t* SaveAsTitle = u"名前をつけて保存";

const sorv::Array<sorv::FileFilter>& ChartFilters()
{
    static const sorv::Array<sorv::FileFilter> filters{{u"Ostrel ファイル (*.txt)", u"*.txt"}};
    return filters;
}

// The song never plays on behind a box.
MessageBoxResult Ask(Editor& editor, const sorv::String& text, MessageBoxButtons buttons)
{
    editor.pauseMusic();
    return ShowEditorBox(text, buttons);
}

void Tell(Editor& editor, const sorv::String& text)
{
    Ask(editor, text, MessageBoxButtons::OK);
}

// A failed write leaves the file, the chart's path and `modified` as they
// were, so nothing is taken for saved that is not. A file written without
// something the chart holds is said so, and the chart stays modified. True
// when the file was written.
bool SaveTo(Editor& editor, const sorv::String& path)
{
    const sorv::SaveResult saved = editor.score.save(path);
    if (!saved.written)
    {
        Tell(editor, sorv::String(SaveFailedText) + u"\n" + path + u": " + saved.failure);
        return false;
    }
    const sorv::ChartLoss& lost = saved.leftOut;
    if (!lost.none())
    {
        sorv::String text;
        if (lost.notes > 0 || lost.tempoChanges > 0)
        {
            text += sorv::FormatWith(SavedWithoutText, lost.notes, lost.tempoChanges) + u"\n";
        }
        if (lost.headerFields > 0)
        {
            text +=
                (text.isEmpty() ? SavedButText : u"") + sorv::FormatWith(SavedHeaderCutText, lost.headerFields) + u"\n";
        }
        Tell(editor, text + path);
        return true;
    }
    editor.modified = false;
    return true;
}

// The chart becomes the one being edited, with its own song, as unmodified.
// What to tell the user when its song could not be loaded; else empty.
sorv::String Adopt(Editor& editor, const sorv::Score& chart)
{
    editor.score = chart;
    const auto measureCount = static_cast<int32>(editor.score.measures.size());
    editor.selectedMeasure = std::clamp(editor.selectedMeasure, 0, std::max(measureCount - 1, 0));
    sorv::String songFailure = editor.loadSong();
    editor.relayout();
    editor.modified = false;
    return songFailure;
}

// A chart file chosen in a file dialog; none when the user cancelled.
sorv::Optional<sorv::FilePath> ChooseChart(bool toSave)
{
    ++EditorModalCount();
    return toSave ? sorv::Dialog::ChooseSavePath(ChartFilters(), SaveAsTitle)
                  : sorv::Dialog::ChooseOpenPath(ChartFilters(), OpenTitle);
}

} // namespace

void Editor::newFile()
{
    // The question before quitting: the chart is replaced only once its
    // changes are saved or given up.
    if (!mayQuit())
    {
        return;
    }
    // A new chart names no song.
    static_cast<void>(Adopt(*this, sorv::Score()));
}

void Editor::openFile()
{
    // The current chart's changes are settled before another replaces it.
    if (!mayQuit())
    {
        return;
    }
    pauseMusic();
    const sorv::Optional<sorv::FilePath> chosen = ChooseChart(false);
    if (!chosen.hasValue())
    {
        return;
    }
    const sorv::Score loaded(chosen.value());
    if (loaded.openFailed)
    {
        Tell(*this, OpenErrorList(loaded.errors));
        return;
    }
    if (HasOpenErrors(loaded) && Ask(*this, OpenErrorQuestion(loaded.errors, loaded.outOfRange),
                                     MessageBoxButtons::YesNo) != MessageBoxResult::Yes)
    {
        return;
    }
    // A song that is not found is among the reader's errors already.
    const sorv::String songFailure = Adopt(*this, loaded);
    if (!songFailure.isEmpty() && !loaded.songPath.isEmpty())
    {
        Tell(*this, songFailure);
    }
}

void Editor::saveFile()
{
    if (score.path.isEmpty())
    {
        saveFileAs();
        return;
    }
    SaveTo(*this, score.path);
}

void Editor::saveFileAs()
{
    pauseMusic();
    const sorv::Optional<sorv::FilePath> chosen = ChooseChart(true);
    if (!chosen.hasValue() || !SaveTo(*this, chosen.value()))
    {
        return;
    }
    // The song is looked up beside the chart, so a new folder may hold another.
    score.loadSong();
    static_cast<void>(loadSong());
}

void Editor::openHeaderEditor()
{
    pauseMusic();
    for (const HeaderField& field : HeaderFields())
    {
        headerPanel.getTextField(field.id).setText(score.header.*field.member);
    }
    mainPanel.show(false);
    headerPanel.show(true);
    editingEnabled = false;
}

void Editor::applyHeader()
{
    // A value the file cannot keep whole is refused before any is applied;
    // the editor stays open on it.
    for (const HeaderField& field : HeaderFields())
    {
        const sorv::String refusal = HeaderRefusal(field, headerPanel.getTextField(field.id).text());
        if (!refusal.isEmpty())
        {
            Tell(*this, refusal);
            return;
        }
    }
    sorv::String songFailure;
    for (const HeaderField& field : HeaderFields())
    {
        const sorv::String text = headerPanel.getTextField(field.id).text();
        if (field.member != &ScoreHeader::song)
        {
            score.header.*field.member = text;
        }
        else if (text != score.header.song)
        {
            // Only a new song name reloads: the song keeps its position otherwise.
            score.header.song = text;
            score.loadSong();
            songFailure = loadSong();
        }
    }
    score.parseHeaderValues();
    song.setVolume(score.songVolume);
    relayout();
    closeHeaderEditor();
    if (!songFailure.isEmpty())
    {
        Tell(*this, songFailure);
    }
}

bool Editor::headerTyped() const
{
    if (editingEnabled)
    {
        return false;
    }
    for (const HeaderField& field : HeaderFields())
    {
        if (headerPanel.getTextField(field.id).text() != score.header.*field.member)
        {
            return true;
        }
    }
    return false;
}

void Editor::closeHeaderEditor()
{
    headerPanel.show(false);
    mainPanel.show(true);
    editingEnabled = true;
}

void Editor::runSimulator()
{
    pauseMusic();
    if (!sorv::FileSystem::IsExecutableFile(simulatorPath))
    {
        Tell(*this, SimulatorMissingText);
        return;
    }
    if (score.path.isEmpty())
    {
        saveFileAs();
    }
    // Still no file (the dialog was cancelled or the save failed): nothing
    // for the simulator to read.
    if (score.path.isEmpty())
    {
        return;
    }
    StartSimulator(simulatorPath, score.path);
}

bool Editor::mayQuit()
{
    const bool typed = headerTyped();
    if (!modified && !typed)
    {
        return true;
    }
    switch (Ask(*this, UnsavedQuestion, MessageBoxButtons::YesNoCancel))
    {
    case MessageBoxResult::Yes:
        if (typed)
        {
            applyHeader();
            // The header editor stays open when it refused what was typed.
            if (!editingEnabled)
            {
                return false;
            }
        }
        saveFile();
        return !modified;
    case MessageBoxResult::No:
        return true;
    default:
        return false;
    }
}

} // namespace fumenta

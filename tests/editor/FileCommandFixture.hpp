#pragma once
// An editor on the test engine with real message boxes and dialogs answered
// by the scripted dialogs, a scratch folder for chart files, and a record of
// every box and dialog shown, as "box <text>", "open <title>" or
// "save <title>".

#include "app/editor/Editor.hpp"
#include "engine/window/CMessageBox.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"
#include "tests/editor/ChartFixtures.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fumenta::test {

namespace pd = sorv::platform::dialogs;

// What the user does with the next box or dialog.
enum class Reply
{
    Yes,
    No,
    Cancel,
};

inline int ButtonOf(Reply reply)
{
    switch (reply)
    {
    case Reply::Yes:
        return pd::MessageBoxId::Yes;
    case Reply::No:
        return pd::MessageBoxId::No;
    default:
        return pd::MessageBoxId::Cancel;
    }
}

class FileCommandFixture : public ::testing::Test
{
protected:
    void SetUp() override { begin(); }
    void TearDown() override { finish(); }
    // For a table of cases: each case on a fresh engine, editor and folder.
    void restart()
    {
        finish();
        begin();
    }

    pd::ScriptedDialogs& dialogs() { return m_engine->dialogs; }
    void press(Reply reply) { dialogs().pressButton(ButtonOf(reply)); }
    // The path for the next file dialog; with none queued, the user cancels it.
    void choose(const std::filesystem::path& path) { dialogs().choosePath(path.string()); }

    std::vector<std::string> shown() const
    {
        std::vector<std::string> lines;
        for (const pd::ShownDialog& d : m_engine->dialogs.shown())
        {
            const char* kind = d.kind == pd::DialogKind::MessageBox ? "box "
                               : d.kind == pd::DialogKind::OpenFile ? "open "
                                                                    : "save ";
            lines.push_back(kind + (d.kind == pd::DialogKind::MessageBox ? d.text : d.title));
        }
        return lines;
    }

    // An edit the commands must not lose: a tap in measure 0.
    void editChart()
    {
        AddNote(*editor, 0, 0, 2, 0, 2);
        editor->relayout();
    }
    bool holdsTheEdit() const { return editor->score.measures.at(0)->notes.size() == 1; }

    // A chart file of the given lines.
    std::filesystem::path writeChart(const std::string& name, const std::string& lines) const
    {
        const std::filesystem::path path = folder / name;
        sorv::test::WriteFileBytes(path, lines);
        return path;
    }
    // The chart on disk holds the edit.
    static bool savedWithTheEdit(const std::filesystem::path& path)
    {
        const sorv::Score saved(sorv::test::PathText(path));
        return !saved.openFailed && saved.measures.at(0)->notes.size() == 1;
    }
    // A path where no file can be written: below a regular file.
    std::filesystem::path unwritablePath() const
    {
        sorv::test::WriteFileBytes(folder / "plain", "x");
        return folder / "plain" / "chart.txt";
    }
    // The box of a failed save to unwritablePath(), with the system's reason.
    static std::string UnwritableSaveBox(const std::filesystem::path& path)
    {
        return "box 譜面を保存できませんでした。\n" + path.string() + ": " + std::strerror(ENOTDIR);
    }

    sorv::GUITextFieldRef headerField(const char16_t* id) const { return editor->headerPanel.getTextField(id); }

    // Declared first: the editor's panels go while the engine still runs.
    std::unique_ptr<sorv::test::TestEngine> m_engine;
    std::unique_ptr<Editor> editor;
    std::filesystem::path folder;

private:
    void begin()
    {
        m_engine = std::make_unique<sorv::test::TestEngine>();
        m_engine->factories.set<sorv::ISorvantMessageBox>([this] { return new sorv::CMessageBox(m_engine->dialogs); });
        ASSERT_TRUE(m_engine->start());
        editor = std::make_unique<Editor>();
        folder = sorv::test::NewScratchFolder();
    }
    // Every box carries the program's name, and every scripted answer was
    // asked for.
    void finish()
    {
        if (!m_engine)
        {
            return;
        }
        for (const pd::ShownDialog& d : m_engine->dialogs.shown())
        {
            if (d.kind == pd::DialogKind::MessageBox)
            {
                EXPECT_EQ(d.title, "Fumenta") << d.text;
            }
        }
        EXPECT_EQ(m_engine->dialogs.unansweredCount(), 0u);
        editor.reset();
        m_engine.reset();
    }
};

} // namespace fumenta::test

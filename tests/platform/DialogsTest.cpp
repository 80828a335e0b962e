/*
 * Checks the dialog backend without a display, and the plain rules behind the dialogs: matching
 * names against pattern lists, adding a filter's extension to a name, and turning a message box
 * style into buttons, a default and an answer for closing. The headless check runs in a process of
 * its own, as it removes environment variables. The other tests call free functions over tables of
 * cases and print the input of a case that fails.
 */
#include "platform/dialogs/FilePatterns.hpp"
#include "platform/dialogs/MessageBoxLayout.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"
#include "platform/gtk/DesktopDialogs.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace sorv::platform::dialogs;

namespace {

// The dialogs open GTK once per process, and with a display if the process
// had one; the check runs in a fresh copy of the test program (the death
// test's "threadsafe" style starts it anew), whichever other tests ran here.
TEST(DesktopDialogsHeadless, WithoutADisplayEveryRequestFails)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The requests are joined by &&, so the first one that does not fail ends the chain. _Exit
    // leaves without exit handlers or static destructors and flushes no streams; the line still
    // arrives because stderr is unbuffered.
    EXPECT_EXIT(
        {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            DialogBackend& dialogs = DesktopDialogs();
            ColorDialogRequest color;
            const bool allFailed =
                !dialogs.available() &&
                dialogs.messageBox({"Sorvant 初期化エラー", "text", MessageBoxStyle::OK}) == MessageBoxId::Failed &&
                !dialogs.openFile({}).has_value() && !dialogs.saveFile({}).has_value() &&
                !dialogs.chooseColor(color).has_value();
            std::fputs(allFailed ? "all failed\n" : "some request did not fail\n", stderr);
            std::_Exit(allFailed ? 0 : 1);
        },
        testing::ExitedWithCode(0), "all failed");
}

TEST(FilePatterns, MatchWithoutRegardToCaseAndStarDotStarMatchesEverything)
{
    struct Case
    {
        const char* name;
        const char* patterns;
        bool matches;
    };
    // A semicolon separates patterns, and a blank after it is ignored. The question mark takes one
    // character rather than one byte: 譜 is three bytes in UTF-8 and still matches. For "*abd"
    // against "abcabcabd" the star has to give up two early matches of "ab" before the last one
    // fits. A list without any pattern matches nothing.
    for (const Case& c : {
             Case{"a.txt", "*.txt", true},
             Case{"A.TXT", "*.txt", true},
             Case{"譜面.Txt", "*.txt", true},
             Case{"a.txt.bak", "*.txt", false},
             Case{"photo.jpeg", "*.jpg;*.jpeg", true},
             Case{"photo.JPG", "*.jpg; *.jpeg", true},
             Case{"photo.png", "*.jpg;*.jpeg", false},
             Case{"README", "*.*", true},
             Case{".hidden", "*.*", true},
             Case{"chart1.txt", "chart?.txt", true},
             Case{"chart譜.txt", "chart?.txt", true},
             Case{"chart12.txt", "chart?.txt", false},
             Case{"abcabcabd", "*abd", true},
             Case{"", "*", true},
             Case{"x", "", false},
             Case{"x", ";;", false},
         })
    {
        EXPECT_EQ(MatchesFilePatterns(c.name, c.patterns), c.matches) << c.name << " / " << c.patterns;
    }
}

TEST(FilePatterns, ANameWithoutExtensionTakesTheFiltersFirstOne)
{
    struct Case
    {
        const char* path;
        const char* patterns;
        const char* result;
    };
    // Only a dot in the last part of the path counts as an extension, so the one in "u.d" does not
    // keep ".txt" away. An extension already there stays, even one the filter would not match,
    // such as ".ogg". A first pattern with a wildcard in its extension, or with none, adds
    // nothing.
    for (const Case& c : {
             Case{"/home/u/chart", "*.txt", "/home/u/chart.txt"},
             Case{"/home/u/chart", "*.jpg;*.jpeg", "/home/u/chart.jpg"},
             Case{"/home/u/chart.TXT", "*.txt", "/home/u/chart.TXT"},
             Case{"/home/u/chart.ogg", "*.txt", "/home/u/chart.ogg"},
             Case{"/home/u.d/chart", "*.txt", "/home/u.d/chart.txt"},
             Case{"/home/u/chart", "*.*", "/home/u/chart"},
             Case{"/home/u/chart", "*", "/home/u/chart"},
             Case{"/home/u/chart", "*.t?t", "/home/u/chart"},
         })
    {
        EXPECT_EQ(WithPatternExtension(c.path, c.patterns), c.result) << c.path << " / " << c.patterns;
    }
}

TEST(MessageBoxLayout, ButtonSetsDefaultButtonsAndTheAnswerOfClosing)
{
    struct Case
    {
        std::uint32_t style;
        std::vector<int> ids;
        std::size_t defaultButton;
        int closed;
    };
    using S = std::uint32_t;
    namespace Id = MessageBoxId;
    // The default button is an index in steps of 0x100: 0x100 gives 1 and 0x200 gives 2. Closing
    // answers Cancel where there is such a button and OK where that is the only one; Yes and No
    // alone give Close, so closing is not taken for a No. The unknown set 0x0F falls back to a
    // single OK.
    for (const Case& c : {
             Case{MessageBoxStyle::OK, {Id::OK}, 0, Id::OK},
             Case{MessageBoxStyle::OKCancel | S(0x100), {Id::OK, Id::Cancel}, 1, Id::Cancel},
             Case{MessageBoxStyle::YesNo | S(0x100), {Id::Yes, Id::No}, 1, Id::Close},
             Case{MessageBoxStyle::YesNoCancel | S(0x200), {Id::Yes, Id::No, Id::Cancel}, 2, Id::Cancel},
             // A default beyond the buttons is the first.
             Case{MessageBoxStyle::YesNo | S(0x300), {Id::Yes, Id::No}, 0, Id::Close},
             Case{MessageBoxStyle::RetryCancel, {Id::Retry, Id::Cancel}, 0, Id::Cancel},
             Case{MessageBoxStyle::CancelTryContinue, {Id::Cancel, Id::TryAgain, Id::Continue}, 0, Id::Cancel},
             Case{0x0F, {Id::OK}, 0, Id::OK},
         })
    {
        const std::vector<MessageBoxButton> buttons = ButtonsOf(c.style);
        std::vector<int> ids;
        for (const MessageBoxButton& button : buttons)
        {
            ids.push_back(button.id);
        }
        EXPECT_EQ(ids, c.ids) << c.style;
        EXPECT_EQ(DefaultButtonOf(c.style, buttons.size()), c.defaultButton) << c.style;
        EXPECT_EQ(ClosedAnswerOf(buttons), c.closed) << c.style;
    }
    EXPECT_EQ(ButtonsOf(MessageBoxStyle::YesNo)[0].label, "はい");
}

} // namespace

// The GTK module is opened by the first request that needs GTK, never by
// making the desktop backends or by the clipboard's turn; without it the
// backends fail as they do without a display.
#include "platform/dialogs/MessageBoxStyle.hpp"
#include "platform/gtk/DesktopClipboard.hpp"
#include "platform/gtk/DesktopDialogs.hpp"
#include "platform/gtk/GtkModuleLink.hpp"
#include "platform/system/OwnModule.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace sorv::platform {
namespace {

using namespace dialogs;

// Whether the process has that library mapped; maps nothing.
bool Mapped(const std::string& library)
{
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
    {
        ::dlclose(handle);
    }
    return handle != nullptr;
}

TEST(GtkModule, WithoutTheModuleDialogsFailAtOnceAndTheClipboardHoldsNoImagesOrFiles)
{
    gtk::GtkModuleLink missing("libsorv_no_such_gtk.so", gtk::ReportUnopenedGtk());
    const std::unique_ptr<DialogBackend> dialogs = CreateModuleDialogs(missing);
    const std::unique_ptr<window::ClipboardBackend> clipboard = window::CreateModuleClipboard(missing);

    ColorDialogRequest color;
    EXPECT_FALSE(dialogs->available());
    EXPECT_EQ(dialogs->messageBox({"Sorvant 初期化エラー", "text", MessageBoxStyle::OK}), MessageBoxId::Failed);
    EXPECT_FALSE(dialogs->openFile({}).has_value());
    EXPECT_FALSE(dialogs->saveFile({}).has_value());
    EXPECT_FALSE(dialogs->chooseFolder({}).has_value());
    EXPECT_FALSE(dialogs->chooseColor(color).has_value());
    EXPECT_FALSE(dialogs->chooseFont({}).has_value());

    EXPECT_FALSE(clipboard->hasImage());
    EXPECT_FALSE(clipboard->hasFileList());
    EXPECT_EQ(clipboard->image(64).width, 0);
    EXPECT_TRUE(clipboard->fileList().empty());
    clipboard->setImage({1, 1, {1, 2, 3, 255}});
    clipboard->processEvents();
    EXPECT_EQ(missing.table(), nullptr);
}

// In a fresh copy of the test program (the death test's "threadsafe" style
// starts it anew), so that no other test has opened the module before.
TEST(GtkModule, MakingTheDesktopBackendsAndPumpingMapNoGtkUntilARequestNeedsIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            const std::string module = OwnModuleFolder() + "/libsorv_gtk.so";
            DialogBackend& dialogs = DesktopDialogs();
            const std::unique_ptr<window::ClipboardBackend> clipboard = window::CreateDesktopClipboard();
            clipboard->processEvents();
            clipboard->changeCount();
            const bool mappedBefore = Mapped(module) || Mapped("libgtk-3.so.0");

            const bool failedHeadless =
                dialogs.messageBox({"Sorvant", "text", MessageBoxStyle::OK}) == MessageBoxId::Failed &&
                clipboard->image(64).width == 0;
            const bool mappedAfter = Mapped(module) && Mapped("libgtk-3.so.0");
            // Now it pumps a session that never opened.
            clipboard->processEvents();

            const bool asExpected = !mappedBefore && failedHeadless && mappedAfter;
            std::fprintf(stderr, "mapped before %d, failed headless %d, mapped after %d\n", mappedBefore,
                         failedHeadless, mappedAfter);
            std::_Exit(asExpected ? 0 : 1);
        },
        testing::ExitedWithCode(0), "mapped before 0, failed headless 1, mapped after 1");
}

} // namespace
} // namespace sorv::platform

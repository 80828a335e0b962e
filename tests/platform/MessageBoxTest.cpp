#include "platform/dialogs/MessageBox.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using namespace sorv::platform::dialogs;

// Every test runs in a process of its own, so GTK has not been opened yet.
TEST(MessageBoxHeadless, WithoutADisplayTheBoxFailsAtOnce)
{
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(ShowMessageBox({"Sorvant 初期化エラー", "text", MessageBoxStyle::OK}), MessageBoxId::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

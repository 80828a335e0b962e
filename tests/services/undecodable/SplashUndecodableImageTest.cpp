// The splash in a program whose "/101" is text, not an image.
#include "engine/core/FileSystem.hpp"
#include "engine/services/CSplash.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

using namespace sorv;

// The thread ends on its own after the line, before any window: the stop
// only joins it, and a second stop finds nothing to wait for.
TEST(SplashWithAnUndecodableImage, LogsThatTheImageDidNotLoadAndEnds)
{
    ASSERT_TRUE(FileSystem::Exists(u"/101"));
    test::LogCapture log;
    {
        CSplash splash;
        splash.start();
        splash.stop(1);
        splash.stop(1);
    }
    const std::vector<test::LoggedLine> lines = log.lines();
    // The image loader says why, then the splash that it has no image.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Fail);
    EXPECT_EQ(lines[0].text, u"imageImpl::Load() : ファイル\"/101\" は対応している画像形式ではありません。");
    EXPECT_EQ(lines[1].level, LogLevel::Fail);
    EXPECT_EQ(lines[1].text, u"スプラッシュ画像のロードに失敗しました。");
}

/*
 * Checks how a command line block, with a NUL after each argument, is cut into a list, and that
 * the running program can read its own arguments.
 */
#include "platform/system/CommandLine.hpp"

#include <gtest/gtest.h>

using namespace sorv::platform;

TEST(CommandLine, SplitsTheKernelsNulSeparatedArguments)
{
    using namespace std::string_literals;
    struct Case
    {
        std::string commandLine;
        std::vector<std::string> arguments;
    };
    // A NUL ends an argument, so the last one adds no empty element, while two in a row leave an
    // empty argument between them.
    const Case cases[] = {
        {"fumenta\0"s, {"fumenta"}},
        {"fumenta\0a.txt\0b c.txt\0"s, {"fumenta", "a.txt", "b c.txt"}}, // two arguments, three elements
        {"fumenta\0\0x\0"s, {"fumenta", "", "x"}},
        {"fumenta\0last"s, {"fumenta", "last"}},
        {""s, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SplitArguments(c.commandLine), c.arguments);
    }
}

TEST(CommandLine, TheProcessArgumentsStartWithTheProgram)
{
    const std::vector<std::string> arguments = ProcessArguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments[0].find("platform_tests"), std::string::npos);
}

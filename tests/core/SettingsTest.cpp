/*
 * Covers the way of a setting from text to component: CConfig keeps a text under each key, and the
 * validator registered with the key parses it, checks it and writes the result to a bound
 * variable. A refused text leaves both the stored text and the variable as they were. The typed
 * setters turn their value into text and pass the same check.
 */
#include "engine/core/CConfig.hpp"
#include "engine/core/ParseBool.hpp"
#include "engine/core/SettingValue.hpp"

#include <gtest/gtest.h>

using namespace sorv;

TEST(Settings, ParseBoolTakesOnlyTrueAndFalse)
{
    struct Case
    {
        const char16_t* text;
        int expected; // -1: no value
    };
    // Letter case and blanks around the word are ignored; a blank inside it or a letter after it
    // is not.
    const Case cases[] = {{u"true", 1}, {u"false", 0}, {u"False ", 0}, {u" TRUE\t", 1}, {u"0", -1},
                          {u"1", -1},   {u"", -1},     {u"yes", -1},   {u"truex", -1},  {u"t rue", -1}};
    for (const Case& c : cases)
    {
        const Optional<bool> value = ParseBool(c.text);
        EXPECT_EQ(value.hasValue(), c.expected >= 0) << ToUTF8(c.text);
        if (value.hasValue())
        {
            EXPECT_EQ(value.value(), c.expected == 1) << ToUTF8(c.text);
        }
    }
}

// The logger's "Logger.OutputLevel" (0 to 2) as registered with the
// configuration.
TEST(Settings, IntegerValidatorsReadAsTheCLibraryDidAndCheckTheRange)
{
    struct Case
    {
        const char16_t* text;
        bool accepted;
        int32 level; // in force afterwards
    };
    // Numbers are read by prefix, with 0x for hexadecimal and a leading 0 for octal: 08 stops at
    // the 8 and gives 0, while 010 is 8 and out of range. 4294967297 is 2^32 + 1 and must not wrap
    // to 1. abc is refused, so text without a number is told apart from zero.
    const Case cases[] = {
        {u"0x2", true, 2},         {u"2abc", true, 2}, {u"08", true, 0},   {u" +1", true, 1},
        {u"4294967297", false, 1}, {u"3", false, 1},   {u"-1", false, 1},  {u"abc", false, 1},
        {u"", false, 1},           {u"0x", true, 0},   {u"010", false, 1}, {u"\t2", true, 2},
    };
    for (const Case& c : cases)
    {
        CConfig config;
        // Starts at 2, unlike the default, so the check below shows that registering runs the
        // validator. The validator writes here on later sets too, so the variable must outlive
        // them.
        int32 level = 2;
        config.registerKey(u"Logger.OutputLevel", u"1", UnsignedSettingInRange(0, 2, level));
        EXPECT_EQ(level, 1) << "the default reaches the component";
        EXPECT_EQ(config.set(u"Logger.OutputLevel", c.text), c.accepted) << ToUTF8(c.text);
        EXPECT_EQ(level, c.level) << ToUTF8(c.text);
        EXPECT_EQ(config.get(u"Logger.OutputLevel"), c.accepted ? String(c.text) : String(u"1")) << ToUTF8(c.text);
    }
}

TEST(Settings, TypedSettersWriteTheirTextAndUnknownKeysAreRefused)
{
    CConfig config;
    int32 size = 0;
    bool art = false;
    config.registerKey(u"Logger.MaxImageSize", u"256", UnsignedSettingInRange(1, 8192, size));
    config.registerKey(u"Logger.bAsciiArt", u"true", BoolSetting(art));
    EXPECT_EQ(size, 256);
    EXPECT_TRUE(art);

    EXPECT_FALSE(config.setInt(u"Logger.MaxImageSize", 0));
    EXPECT_TRUE(config.setInt(u"Logger.MaxImageSize", 8192));
    EXPECT_EQ(size, 8192);
    // The text form drops the late digit and gives 12.5, of which the integer validator reads 12.
    EXPECT_TRUE(config.setDouble(u"Logger.MaxImageSize", 12.5004));
    EXPECT_EQ(config.get(u"Logger.MaxImageSize"), u"12.5");
    EXPECT_EQ(size, 12);
    EXPECT_TRUE(config.setBool(u"Logger.bAsciiArt", false));
    EXPECT_FALSE(art);
    EXPECT_FALSE(config.set(u"Logger.bAsciiArt", u"0"));
    EXPECT_EQ(config.get(u"Logger.bAsciiArt"), u"false");

    EXPECT_FALSE(config.set(u"Logger.Unknown", u"1"));
    EXPECT_EQ(config.get(u"Logger.Unknown"), u"");
    EXPECT_EQ(config.get(u"logger.maxImageSize"), u""); // keys are compared exactly

    // A second registration of a key changes nothing.
    int32 other = -1;
    config.registerKey(u"Logger.MaxImageSize", u"64", UnsignedSettingInRange(1, 8192, other));
    EXPECT_EQ(other, -1);
    EXPECT_EQ(config.get(u"Logger.MaxImageSize"), u"12.5");
}

#include "platform/system/Locale.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

TEST(Locale, TextInUTF8AndNumbersInTheCForm)
{
    const std::string text = sorv::platform::UseUTF8TextLocale();
    // C.UTF-8 comes with the C library itself, so some UTF-8 locale exists.
    EXPECT_NE(text.find("UTF-8"), std::string::npos) << text;
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char number[16];
    std::snprintf(number, sizeof(number), "%.1f", 1.5);
    EXPECT_STREQ(number, "1.5");
}

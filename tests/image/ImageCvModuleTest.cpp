#include "engine/image/ImageCvModule.hpp"

#include "engine/image/Image.hpp"
#include "tests/image/support/ImageSamples.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace sorv {
namespace {

// Two rows, the second the first inverted, with the values in red and the
// other channels constant (so every filter keeps them): a wrong row stride
// or channel order shows in the second row or the constant channels.
Image RedRows(const std::vector<uint8>& reds)
{
    const uint32 width = static_cast<uint32>(reds.size());
    Image image(width, 2);
    for (uint32 x = 0; x < width; ++x)
    {
        image[0][x] = Color(reds[x], 10, 20, 255);
        image[1][x] = Color(uint8(255 - reds[x]), 10, 20, 255);
    }
    return image;
}

TEST(ImageCvModule, EachInterpolationGivesItsPixels)
{
    struct Case
    {
        Interpolation interpolation;
        std::vector<uint8> from;
        std::vector<uint8> to;
    };
    // A doubling samples at quarter positions (the edges repeat outward,
    // the cubic filters overshoot and are clamped); a reduction by three
    // samples the middle of each triple, or, by area, averages it.
    const std::vector<uint8> two{0, 200};
    const std::vector<uint8> nine{0, 90, 30, 60, 150, 240, 10, 20, 90};
    const Case cases[] = {
        {Interpolation::Nearest, two, {0, 0, 200, 200}},   {Interpolation::Linear, two, {0, 50, 150, 200}},
        {Interpolation::Cubic, two, {0, 45, 155, 221}},    {Interpolation::Area, two, {0, 0, 200, 200}},
        {Interpolation::Lanczos4, two, {0, 44, 156, 222}}, {Interpolation::Nearest, nine, {0, 60, 10}},
        {Interpolation::Linear, nine, {90, 150, 20}},      {Interpolation::Cubic, nine, {90, 150, 20}},
        {Interpolation::Area, nine, {40, 150, 40}},        {Interpolation::Lanczos4, nine, {90, 150, 20}},
    };
    for (const Case& c : cases)
    {
        const Image expected = RedRows(c.to);
        const Image scaled = RedRows(c.from).scaled(static_cast<int32>(c.to.size()), 2, c.interpolation);
        EXPECT_TRUE(test::SameImage(scaled, expected))
            << "interpolation " << int(c.interpolation) << ", " << c.from.size() << " to " << c.to.size();
    }
}

TEST(ImageCvModule, TheModuleRefusesWhatItCannotDo)
{
    const imageImpl::ImageCvTable* module = imageImpl::OpenImageCv(imageImpl::ImageCvModuleFile);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module, imageImpl::ImageCv());
    uint8 source[16] = {};
    uint8 destination[16] = {};
    for (const int code : {-1, 5})
    {
        EXPECT_FALSE(module->resize(source, 2, 2, 8, destination, 1, 1, 4, code)) << code;
    }
    EXPECT_FALSE(module->resize(source, 0, 2, 8, destination, 1, 1, 4, 0));
    EXPECT_FALSE(module->resize(source, 2, 2, 8, destination, 1, 0, 4, 0));
    EXPECT_FALSE(module->convert(source, 12, destination, 1, 1, 3));
    EXPECT_FALSE(module->convert(source, 12, destination, 0, 1, imageImpl::ConvertRGB));
}

TEST(ImageCvModule, AMissingModuleIsLoggedAndGivesNoTable)
{
    test::LogCapture log;
    EXPECT_EQ(imageImpl::OpenImageCv("libsorv_image_cv_missing.so"), nullptr);
    const std::vector<test::LoggedLine> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_TRUE(lines[0].text.includes(u"libsorv_image_cv_missing.so"));
}

} // namespace
} // namespace sorv

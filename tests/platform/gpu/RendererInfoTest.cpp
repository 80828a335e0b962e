/*
 * Checks how a driver's vendor and renderer strings become a vendor id and a software flag, and
 * which requested driver types a CPU or GPU renderer may serve. Both tests walk a table of cases.
 * The software flag links the two functions: IsSoftwareRenderer derives it from the renderer
 * string, and DriverTypeServedBy takes such a flag as input.
 */
#include "platform/gpu/RendererInfo.hpp"

#include <gtest/gtest.h>

namespace sorv::platform::gpu {
namespace {

TEST(RendererInfoTest, VendorAndSoftwareFromTheDriverStrings)
{
    struct Case
    {
        const char* vendor;
        const char* renderer;
        std::uint32_t vendorId;
        bool software;
    };
    // An id of 0 does not by itself mean software: llvmpipe and Virgl both expect 0, but the flag
    // is true for the first alone. The two answers have to be asked for separately.
    const Case cases[] = {
        {"NVIDIA Corporation", "NVIDIA GeForce RTX 3060/PCIe/SSE2", VendorId::Nvidia, false},
        {"AMD", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", VendorId::Amd, false},
        {"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", VendorId::Intel, false},
        {"Mesa/X.org", "llvmpipe (LLVM 15.0.6, 256 bits)", 0, true},
        {"Mesa/X.org", "softpipe", 0, true},
        // Words only: "Corporation" holds no vendor, "Radiation" no ATI.
        {"Mesa Radiation Corporation", "Virgl", 0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(VendorIdFromName(c.vendor, c.renderer), c.vendorId) << c.renderer;
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
    }
}

TEST(RendererInfoTest, AWarpDeviceRunsOnACPURendererOnlyAndHardwareNeverDoes)
{
    struct Case
    {
        DriverType type;
        bool software;
        bool served;
    };
    // Unknown takes either kind of renderer, while Software is refused even on a CPU one, so the
    // outcome cannot be guessed from the type's name.
    const Case cases[] = {
        {DriverType::Warp, true, true},      {DriverType::Warp, false, false},      {DriverType::Hardware, false, true},
        {DriverType::Hardware, true, false}, {DriverType::Unknown, true, true},     {DriverType::Unknown, false, true},
        {DriverType::Software, true, false}, {DriverType::Reference, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DriverTypeServedBy(c.type, c.software), c.served)
            << static_cast<int>(c.type) << (c.software ? " on a CPU renderer" : " on a GPU");
    }
}

} // namespace
} // namespace sorv::platform::gpu

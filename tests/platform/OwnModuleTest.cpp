/*
 * Opens a small module through the loader and reads the number in its table, then asks for names
 * the loader has to refuse with an error text.
 */
#include "platform/system/OwnModule.hpp"

#include <gtest/gtest.h>

namespace sorv::platform {
namespace {

// Must keep the layout of the module's own ProbeTable, as the void pointer carries no type.
struct ProbeTable
{
    int answer;
};

TEST(OwnModuleTest, OpensTheModuleAndReturnsItsTable)
{
    std::string error;
    const auto* table = static_cast<const ProbeTable*>(OpenOwnModule("libsorv_probe_module.so", error));
    ASSERT_NE(table, nullptr) << error;
    EXPECT_EQ(table->answer, 42);
    // A second open hands out the same table.
    EXPECT_EQ(OpenOwnModule("libsorv_probe_module.so", error), table);
}

TEST(OwnModuleTest, RefusesWhatIsNotAModuleOfTheFolder)
{
    for (const char* name :
         {"", "libsorv_no_such_module.so", "../modules/libsorv_probe_module.so", "/lib/x86_64-linux-gnu/libc.so.6"})
    {
        std::string error;
        EXPECT_EQ(OpenOwnModule(name, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

} // namespace
} // namespace sorv::platform

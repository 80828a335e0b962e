// A module for the module loader's tests: its table is one number.
#include "platform/system/OwnModule.hpp"

namespace {

struct ProbeTable
{
    int answer;
};

} // namespace

const void* SorvModuleEntry()
{
    static const ProbeTable table{42};
    return &table;
}

// The media module's entry: the table of the library's code.
#include "platform/media/LinkedMediaService.hpp"
#include "platform/system/OwnModule.hpp"

const void* SorvModuleEntry()
{
    return &sorv::platform::media::LinkedMediaService();
}

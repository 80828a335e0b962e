#pragma once
// The table of the library's code linked into this program: what the media
// module hands out, and what tests and tools that link the code call.

#include "platform/media/MediaService.hpp"

namespace sorv::platform::media {

const MediaService& LinkedMediaService();

} // namespace sorv::platform::media

#pragma once
// How often any texture's storage was released or made again in place (a
// render texture made again with another format keeps its id): what is
// cached of a texture by its id is stale once the count has moved.

#include "engine/core/Types.hpp"

#include <atomic>

namespace sorv {

class TextureStorageChanges
{
public:
    static uint32 Count() { return s_count.load(std::memory_order_relaxed); }
    // Any thread may release a texture.
    static void Note() { s_count.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<uint32> s_count{0};
};

} // namespace sorv

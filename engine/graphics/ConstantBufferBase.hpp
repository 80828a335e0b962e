#pragma once
// ConstantBufferBase: a shader constant buffer of a fixed size (at most
// 65,536 bytes), made on the device at its first update or bind and filled
// by mapping with discard. Copies share one buffer; the last copy releases
// it.

#include "engine/core/Types.hpp"

#include <memory>

namespace sorv {

namespace platform::gpu {
class Buffer;
}

class ConstantBufferBase
{
public:
    static constexpr uint32 MaxSize = 65536;

    struct ConstantBufferDetail
    {
        std::shared_ptr<platform::gpu::Buffer> buffer;
        uint32 size = 0;
    };

    // No buffer yet, size 0.
    ConstantBufferBase();

    // False above MaxSize (the size stays). A new size drops a buffer made
    // at the old one, so no update writes past the end of it.
    [[nodiscard]] bool setSize(uint32 bytes);
    uint32 size() const { return m_detail->size; }

    // Uploads exactly the set size; false (nothing uploaded, the previous
    // contents stay) for another byte count, before a size was set, or when
    // the buffer cannot be made or mapped.
    [[nodiscard]] bool update(const void* data, uint32 bytes);

    // The buffer, made on demand; null when it cannot be made.
    std::shared_ptr<platform::gpu::Buffer> getBuffer() const;

private:
    std::shared_ptr<ConstantBufferDetail> m_detail;
};

} // namespace sorv

/*
 * Numbers device children from 1 through an atomic counter shared by all threads.
 */
#include "platform/gpu/Objects.hpp"

#include <atomic>

namespace sorv::platform::gpu {
namespace {

std::atomic<std::uint64_t> nextSerial{1};

} // namespace

DeviceChild::DeviceChild() : m_serial(nextSerial.fetch_add(1, std::memory_order_relaxed))
{
}

} // namespace sorv::platform::gpu

#include "app/chart/ChartArena.hpp"

#include <algorithm>
#include <mutex>

namespace sorv {

namespace {

constexpr std::size_t BlockBytes = 64 * 1024;
// Blocks kept for the next chart, 8 MiB: twice what the busiest chart the
// editor is made for (999 measures, 30,000 notes) takes. Freed to the system
// allocator, blocks at the top of its heap go back to the kernel, and
// faulting fresh pages in costs more than making the notes. Under the
// address sanitizer none are kept, so that it sees an object used after its
// arena's memory went.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t MaxKeptBlocks = 0;
#else
constexpr std::size_t MaxKeptBlocks = 128;
#endif

} // namespace

struct alignas(std::max_align_t) ChartArena::Block
{
    Block* next;
    std::size_t bytes;
};

struct ChartArena::Memory::KeptBlocks
{
    std::mutex mutex;
    Block* first = nullptr;
    std::size_t count = 0;
};

ChartArena::Memory::KeptBlocks& ChartArena::Memory::Kept()
{
    // Never destroyed, so that objects released while the program ends still
    // find it.
    static KeptBlocks& kept = *new KeptBlocks;
    return kept;
}

ChartArena::Block* ChartArena::Memory::TakeBlock(std::size_t bytes)
{
    if (bytes == BlockBytes)
    {
        KeptBlocks& kept = Kept();
        const std::lock_guard lock(kept.mutex);
        if (Block* block = kept.first)
        {
            kept.first = block->next;
            --kept.count;
            return block;
        }
    }
    return new (::operator new(bytes)) Block{nullptr, bytes};
}

void ChartArena::Memory::ReturnBlocks(Block* blocks) noexcept
{
    KeptBlocks& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    while (blocks)
    {
        Block* block = blocks;
        blocks = block->next;
        if (block->bytes == BlockBytes && kept.count < MaxKeptBlocks)
        {
            block->next = kept.first;
            kept.first = block;
            ++kept.count;
        }
        else
        {
            ::operator delete(block);
        }
    }
}

ChartArena::Memory::~Memory()
{
    ReturnBlocks(m_blocks);
}

void* ChartArena::Memory::allocateInNewBlock(std::size_t size)
{
    constexpr std::size_t room = BlockBytes - sizeof(Block);
    if (size <= room)
    {
        startBlock(size);
        return allocate(size);
    }
    // Something larger than a block gets one of its own, and the current
    // block keeps its room.
    Block* block = TakeBlock(sizeof(Block) + size);
    block->next = m_blocks;
    m_blocks = block;
    ++m_made;
    return block + 1;
}

void ChartArena::Memory::startBlock(std::size_t room)
{
    // As for allocations: no request beyond half the address space.
    if (room > static_cast<std::size_t>(-1) / 2)
    {
        throw std::bad_alloc();
    }
    Block* block = TakeBlock(std::max(BlockBytes, sizeof(Block) + room));
    block->next = m_blocks;
    m_blocks = block;
    m_cursor = reinterpret_cast<std::byte*>(block + 1);
    m_end = reinterpret_cast<std::byte*>(block) + block->bytes;
}

void ChartArena::Memory::close() noexcept
{
    const int64 unused = OwnerShares - m_made;
    if (m_shares.fetch_sub(unused, std::memory_order_acq_rel) == unused)
    {
        delete this;
    }
}

ChartArena::ChartArena() : m_memory(new Memory)
{
}

ChartArena::~ChartArena()
{
    m_memory->close();
}

} // namespace sorv

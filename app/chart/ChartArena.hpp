#pragma once
// ChartArena: memory for the many objects that reading a chart makes at
// once, its notes and measures. They are cut in order from large blocks
// rather than taken one by one from the system allocator. Each object made
// here holds a share of the arena's memory until its control block goes (its
// last shared and weak pointer), so objects may outlive the arena, the reader
// and the Score that made them; the blocks go with the last of them, so one
// object kept keeps them all.
//
// Objects are made on the thread that owns the arena; they may be released
// on any thread. An object's own memory is not reused while the arena lives:
// the arena suits many objects made together and kept together, as a
// chart's are.

#include "engine/core/Types.hpp"

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace sorv {

class ChartArena
{
public:
    ChartArena();
    // Gives up the owner's share; the memory stays while an object made here does.
    ~ChartArena();
    ChartArena(const ChartArena&) = delete;
    ChartArena& operator=(const ChartArena&) = delete;

    // Like std::make_shared, on the arena's memory.
    template <class T, class... Args> std::shared_ptr<T> make(Args&&... args)
    {
        return std::allocate_shared<T>(Allocator<T>(m_memory), std::forward<Args>(args)...);
    }

    // Room for `bytes` of objects (their sizes rounded up to the largest
    // fundamental alignment) in the current block, which a new one becomes
    // when the current one has too little.
    void reserve(std::size_t bytes);
    // Whether the objects' next `bytes` fit in the current block.
    bool hasRoom(std::size_t bytes) const;

private:
    struct Block;
    class Memory;
    template <class T> class Allocator;

    Memory* m_memory;
};

// The blocks and the count of shares in them. It deletes itself when the
// owner has closed it and the last allocation is released.
class ChartArena::Memory
{
public:
    Memory() = default;
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;

    // Owner's thread only. Every size is rounded up to the largest fundamental
    // alignment, which keeps the cursor aligned for any object.
    void* allocate(std::size_t size)
    {
        size = (size + Alignment - 1) & ~(Alignment - 1);
        if (size > static_cast<std::size_t>(m_end - m_cursor))
        {
            return allocateInNewBlock(size);
        }
        void* place = m_cursor;
        m_cursor += size;
        ++m_made;
        return place;
    }

    void reserve(std::size_t bytes)
    {
        if (!hasRoom(bytes))
        {
            startBlock(bytes);
        }
    }
    bool hasRoom(std::size_t bytes) const { return bytes <= static_cast<std::size_t>(m_end - m_cursor); }

    // One allocation is gone; any thread.
    void release() noexcept
    {
        if (m_shares.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            delete this;
        }
    }

    // The owner is gone; owner's thread.
    void close() noexcept;

private:
    static constexpr std::size_t Alignment = alignof(std::max_align_t);
    // Counting each allocation as it is made would cost an atomic operation
    // per object. Instead the owner holds this many shares, far more than it
    // can ever hand out, and gives back at close those it did not hand out;
    // a release before then cannot bring the count to zero.
    static constexpr int64 OwnerShares = int64{1} << 62;

    ~Memory();
    void* allocateInNewBlock(std::size_t size);
    // A block with at least `room` bytes becomes the current one.
    void startBlock(std::size_t room);
    // Freed blocks are kept for the next arena, up to a limit.
    struct KeptBlocks;
    static KeptBlocks& Kept();
    static Block* TakeBlock(std::size_t bytes);
    static void ReturnBlocks(Block* blocks) noexcept;

    std::byte* m_cursor = nullptr;
    std::byte* m_end = nullptr;
    Block* m_blocks = nullptr;
    int64 m_made = 0;
    std::atomic<int64> m_shares{OwnerShares};
};

template <class T> class ChartArena::Allocator
{
public:
    using value_type = T;

    explicit Allocator(Memory* memory) noexcept : m_memory(memory) {}
    template <class U> Allocator(const Allocator<U>& other) noexcept : m_memory(other.m_memory) {}

    T* allocate(std::size_t count)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types need their own allocator");
        // No request beyond half the address space can be met; refusing
        // them here keeps the rounding up and the block header from wrapping.
        if (count > (static_cast<std::size_t>(-1) / 2) / sizeof(T))
        {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(m_memory->allocate(count * sizeof(T)));
    }

    void deallocate(T*, std::size_t) noexcept { m_memory->release(); }

    template <class U> bool operator==(const Allocator<U>& other) const noexcept { return m_memory == other.m_memory; }

private:
    template <class U> friend class Allocator;

    Memory* m_memory;
};

inline void ChartArena::reserve(std::size_t bytes)
{
    m_memory->reserve(bytes);
}

inline bool ChartArena::hasRoom(std::size_t bytes) const
{
    return m_memory->hasRoom(bytes);
}

} // namespace sorv

#pragma once
// The allocator of Image's pixels: std::allocator, except that an element
// made without a value is left as the memory holds it. A decoder that
// writes every pixel then writes each one once instead of zeroing it first;
// every fill and copy still goes through the value given.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace sorv::imageImpl {

template <class T> class PixelAllocator
{
public:
    using value_type = T;

    PixelAllocator() noexcept = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* pointer, std::size_t count) noexcept { std::allocator<T>().deallocate(pointer, count); }

    // Only for types whose objects the allocation itself brings to life.
    template <class U> void construct(U*) noexcept
    {
        static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>);
    }
    template <class U, class... Args> void construct(U* pointer, Args&&... args)
    {
        ::new (static_cast<void*>(pointer)) U(std::forward<Args>(args)...);
    }

    template <class U> friend bool operator==(const PixelAllocator&, const PixelAllocator<U>&) noexcept { return true; }
};

} // namespace sorv::imageImpl

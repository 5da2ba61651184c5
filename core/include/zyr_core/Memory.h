#pragma once

#include "zyr_core/Export.h"

#include <cstddef>
#include <limits>
#include <new>
#include <string>
#include <type_traits>

namespace ZYR {

// Tag of an allocation; the OpenGL layer always uses the default type.
enum MemoryType : int {
    MEMORY_TYPE_DEFAULT = 0,
};

// Untagged entry points of the tagged allocator, for the allocator templates.
ZYR_CORE_API void* allocate(std::size_t size, MemoryType type, char const* file, int line) noexcept;
ZYR_CORE_API void deallocate(void* p, MemoryType type, char const* file, int line) noexcept;

// For raw blocks that are used without a null test: throws instead of
// handing out null.
ZYR_CORE_API void* allocRaw(std::size_t size, char const* file, int line);

} // namespace ZYR

// Tagged allocation: returns null when no memory is available (it is
// non-throwing, so a new-expression skips the constructor on null). The
// matching delete also runs when a constructor throws after such a new.
ZYR_CORE_API void* operator new(std::size_t size, ZYR::MemoryType type, char const* file, int line) noexcept;
ZYR_CORE_API void operator delete(void* p, ZYR::MemoryType type, char const* file, int line) noexcept;
ZYR_CORE_API void* operator new[](std::size_t size, ZYR::MemoryType type, char const* file, int line) noexcept;
ZYR_CORE_API void operator delete[](void* p, ZYR::MemoryType type, char const* file, int line) noexcept;

namespace ZYR {

// Ends an object made with the tagged new: destructor, then the tagged delete.
template <class T>
void destroy(T* p, char const* file, int line)
{
    if (p == nullptr)
        return;
    p->~T();
    ::operator delete(static_cast<void*>(const_cast<std::remove_cv_t<T>*>(p)), MEMORY_TYPE_DEFAULT, file, line);
}

// Allocator of the framework's strings and containers.
template <class T>
class ZYRAllocator {
public:
    using value_type = T;

    ZYRAllocator() noexcept = default;
    template <class U>
    ZYRAllocator(ZYRAllocator<U> const&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        void* p = ZYR::allocate(n * sizeof(T), MEMORY_TYPE_DEFAULT, "zyr/core/memory/ZYRAllocator", __LINE__);
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }

    void deallocate(T* p, std::size_t) noexcept
    {
        ZYR::deallocate(p, MEMORY_TYPE_DEFAULT, "zyr/core/memory/ZYRAllocator", __LINE__);
    }

    template <class U>
    bool operator==(ZYRAllocator<U> const&) const noexcept { return true; }
    template <class U>
    bool operator!=(ZYRAllocator<U> const&) const noexcept { return false; }
};

// Deleter of reference-counted pointers to objects made with the tagged new.
template <class T>
struct ZYRDeleter {
    void operator()(T* p) const { ZYR::destroy(p, "zyr/core/utility/SharedPtr", __LINE__); }
};

using String = std::basic_string<char, std::char_traits<char>, ZYRAllocator<char>>;

} // namespace ZYR

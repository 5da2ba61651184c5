#pragma once

#include "zyr_core/Memory.h"

#include <exception>
#include <new>
#include <utility>

namespace ZYR::OGL::internal {

// Runs the steps of a destructor that reports failures by throwing (such a
// destructor is declared noexcept(false)). While the stack is already
// unwinding, a second exception would end the program, so the failure is
// dropped then; the steps after the failing one are skipped either way.
template <class Steps>
void runDestructorSteps(Steps&& steps)
{
    bool const unwinding = std::uncaught_exceptions() > 0;
    try {
        std::forward<Steps>(steps)();
    } catch (...) {
        if (!unwinding)
            throw;
    }
}

// An object from the core library's tagged new; a null block becomes
// std::bad_alloc instead of a null object.
template <class T, class... Args>
T* newTagged(char const* file, int line, Args&&... args)
{
    T* object = new (MEMORY_TYPE_DEFAULT, file, line) T(std::forward<Args>(args)...);
    if (object == nullptr)
        throw std::bad_alloc();
    return object;
}

// Ends an object from newTagged. Its block is freed even when the destructor
// throws, and the exception goes on.
template <class T>
void deleteTagged(T* object, char const* file, int line)
{
    if (object == nullptr)
        return;
    struct FreeBlock {
        void* block;
        char const* file;
        int line;
        ~FreeBlock() { ::operator delete(block, MEMORY_TYPE_DEFAULT, file, line); }
    } const freeBlock{static_cast<void*>(object), file, line};
    object->~T();
}

// Holds an object from newTagged until release(); ends it otherwise. Unlike
// std::unique_ptr it lets the object's destructor report a failure (dropped
// while unwinding).
template <class T>
class ScopedOwner {
public:
    ScopedOwner(T* object, char const* file, int line) : object_(object), file_(file), line_(line) {}
    ~ScopedOwner() noexcept(false)
    {
        runDestructorSteps([this] { deleteTagged(std::exchange(object_, nullptr), file_, line_); });
    }
    ScopedOwner(ScopedOwner const&) = delete;
    ScopedOwner& operator=(ScopedOwner const&) = delete;

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T* release() { return std::exchange(object_, nullptr); }
    // Ends the object now, reporting a failure.
    void reset() { deleteTagged(std::exchange(object_, nullptr), file_, line_); }

private:
    T* object_;
    char const* file_;
    int line_;
};

} // namespace ZYR::OGL::internal

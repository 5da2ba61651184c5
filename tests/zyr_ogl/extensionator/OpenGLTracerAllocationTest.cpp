// The tracer allocates nothing and builds no string: every entry, traced into
// a stream whose buffer never grows, costs exactly the allocations of the same
// call made on the interceptor below it directly.
//
// This test has an executable of its own, because it replaces the plain
// global allocation functions to count them.

#include "zyr_ogl/extensionator/OpenGLTracer.h"

#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <ostream>
#include <streambuf>

namespace {

thread_local bool countAllocations = false;
thread_local unsigned long allocations = 0;

void* allocate(std::size_t size) noexcept
{
    if (countAllocations) {
        ++allocations;
    }
    return std::malloc(size != 0 ? size : 1);
}

} // namespace

// Every plain form, so that each block is freed by the family that made it.
void* operator new(std::size_t size)
{
    if (void* block = allocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return ::operator new(size);
}
void* operator new(std::size_t size, std::nothrow_t const&) noexcept
{
    return allocate(size);
}
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept
{
    return allocate(size);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::nothrow_t const&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::nothrow_t const&) noexcept
{
    std::free(block);
}

namespace {

using ZYR::OGL::OpenGLTracer;
namespace rec = ZYR::OGL::testing;

// A fixed buffer that starts over whenever it is full: writing never allocates.
class FixedBuffer : public std::streambuf {
public:
    FixedBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }
    std::size_t written() const { return dropped_ + static_cast<std::size_t>(pptr() - pbase()); }

protected:
    int_type overflow(int_type c) override
    {
        dropped_ += static_cast<std::size_t>(pptr() - pbase());
        setp(buffer_, buffer_ + sizeof buffer_);
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            sputc(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }

private:
    char buffer_[1 << 16];
    std::size_t dropped_ = 0;
};

// The allocations of one call of `slot` on `target`.
unsigned long allocationsOf(ZYR::OGL::OpenGLInterceptor& target, unsigned slot, std::uint64_t const* arguments)
{
    allocations = 0;
    countAllocations = true;
    rec::invokeEntry(target, slot, "scene", 42, arguments);
    countAllocations = false;
    return allocations;
}

TEST(OpenGLTracerAllocations, NoEntryAllocates)
{
    static char const name[] = "vertexColor";
    FixedBuffer buffer;
    std::ostream out(&buffer);
    rec::RecordingInterceptor below;
    OpenGLTracer tracer(out, &below);
    std::uint64_t arguments[16];
    for (std::uint64_t& argument : arguments) {
        // A valid text for the name arguments, a value for every other form.
        argument = rec::toBits(name);
    }
    unsigned long recorded = 0;
    for (unsigned slot = 0; slot < rec::numberOfEntries; ++slot) {
        // Once to let the recording settle its own storage, then compared.
        rec::invokeEntry(below, slot, "scene", 42, arguments);
        below.clear();
        unsigned long const direct = allocationsOf(below, slot, arguments);
        below.clear();
        recorded += direct;
        std::size_t const before = buffer.written();
        unsigned long const traced = allocationsOf(tracer, slot, arguments);
        below.clear();
        EXPECT_EQ(direct, traced) << rec::entryInfo(slot).name;
        EXPECT_LT(before, buffer.written()) << rec::entryInfo(slot).name << " wrote nothing";
    }
    // The count is live: the recording's own storage for the arguments shows.
    EXPECT_LT(0ul, recorded);
    EXPECT_TRUE(out.good());
}

} // namespace

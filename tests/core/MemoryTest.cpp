/*
 * Tests the tagged allocator through its operator new, its raw functions, the container allocator
 * and String, then a few math helpers and the core library's initialized flag. Most memory tests
 * read liveAllocations() first and expect the same number at the end, so they hold whatever was
 * allocated earlier. Failures are armed as a count of coming allocations, so no other tagged
 * allocation may slip in between arming and the call under test.
 */
#include "zyr_core/CoreLibrary.h"
#include "zyr_core/Math.h"
#include "zyr_core/Memory.h"
#include "zyr_core/Vector.h"
#include "zyr_core/testing/AllocationFailure.h"

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Counted {
    static int alive;
    // The count rises after the throw, so a failed construction leaves it unchanged, and no
    // destructor runs to lower it.
    explicit Counted(bool fail) { if (fail) throw std::runtime_error("ctor"); ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

// A new expression skips the constructor on null only if its operator new is declared not to
// throw. Otherwise the constructor would run on a null pointer.
TEST(CoreMemory, TaggedNewSkipsTheConstructorOnNull)
{
    ZYR::testing::failNextAllocations(1);
    Counted* p = new (ZYR::MEMORY_TYPE_DEFAULT, __FILE__, __LINE__) Counted(false);
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(0, Counted::alive);
}

TEST(CoreMemory, ThrowingConstructorFreesItsBlock)
{
    long const before = ZYR::testing::liveAllocations();
    // When the constructor throws, the language calls the operator delete that matches the
    // placement arguments. Without that overload the block would stay allocated.
    EXPECT_THROW((void)new (ZYR::MEMORY_TYPE_DEFAULT, __FILE__, __LINE__) Counted(true), std::runtime_error);
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
}

TEST(CoreMemory, DestroyAndDeleterReturnTheBlock)
{
    long const before = ZYR::testing::liveAllocations();
    Counted* p = new (ZYR::MEMORY_TYPE_DEFAULT, __FILE__, __LINE__) Counted(false);
    ASSERT_NE(nullptr, p);
    ZYR::destroy(p, __FILE__, __LINE__);
    {
        // The third argument makes boost take its control block from the tagged allocator as well,
        // so the final comparison covers both the object and that block.
        boost::shared_ptr<Counted> shared(new (ZYR::MEMORY_TYPE_DEFAULT, __FILE__, __LINE__) Counted(false),
                                          ZYR::ZYRDeleter<Counted>(), ZYR::ZYRAllocator<Counted>());
        EXPECT_EQ(1, Counted::alive);
    }
    EXPECT_EQ(0, Counted::alive);
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
}

TEST(CoreMemory, AllocatorThrowsWhereContainersNeedMemory)
{
    std::vector<int, ZYR::ZYRAllocator<int>> v;
    ZYR::testing::failNextAllocations(1);
    // Containers do not test for null, so the allocator has to throw. The failed push_back leaves
    // the vector empty and usable, which the size of 1 after the next one shows.
    EXPECT_THROW(v.push_back(1), std::bad_alloc);
    v.push_back(2);
    EXPECT_EQ(1u, v.size());
    ZYR::testing::failNextAllocations(1);
    EXPECT_THROW(ZYR::allocRaw(16, __FILE__, __LINE__), std::bad_alloc);
}

TEST(CoreMemory, FailuresOfOneSourceUnitLeaveTheOthersThrough)
{
    std::string const unit = "unit/that/fails";  // compared by text, not by address
    // Two failures after one allocation let through: the calls for this unit then give a block,
    // null, null, and a block again. "unit/other" uses up none of these.
    ZYR::testing::failNextAllocationsFrom(unit.c_str(), 2, 1);
    void* other = ZYR::allocate(8, ZYR::MEMORY_TYPE_DEFAULT, "unit/other", __LINE__);
    EXPECT_NE(nullptr, other);
    void* skipped = ZYR::allocate(8, ZYR::MEMORY_TYPE_DEFAULT, "unit/that/fails", __LINE__);
    EXPECT_NE(nullptr, skipped);
    EXPECT_EQ(nullptr, ZYR::allocate(8, ZYR::MEMORY_TYPE_DEFAULT, "unit/that/fails", __LINE__));
    EXPECT_EQ(nullptr, ::operator new(8, ZYR::MEMORY_TYPE_DEFAULT, "unit/that/fails", __LINE__));
    void* third = ZYR::allocate(8, ZYR::MEMORY_TYPE_DEFAULT, "unit/that/fails", __LINE__);
    EXPECT_NE(nullptr, third);
    ZYR::deallocate(other, ZYR::MEMORY_TYPE_DEFAULT, "unit/other", __LINE__);
    ZYR::deallocate(skipped, ZYR::MEMORY_TYPE_DEFAULT, "unit/that/fails", __LINE__);
    ZYR::deallocate(third, ZYR::MEMORY_TYPE_DEFAULT, "unit/that/fails", __LINE__);
}

TEST(CoreMemory, StringUsesTheTaggedAllocator)
{
    long const before = ZYR::testing::liveAllocations();
    {
        // The text must be too long for the string's inner buffer, or nothing would be allocated
        // and the next check would fail.
        ZYR::String s("a text long enough to leave the small-string buffer");
        EXPECT_GT(ZYR::testing::liveAllocations(), before);
        s += " and more";
        EXPECT_EQ(0u, s.find("a text"));
    }
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
}

TEST(CoreHelpers, PowerOfTwoAndVectors)
{
    // The edges are 0, which has no bit set, and 0x80000000, the highest single bit. 96 is 64 + 32
    // and so fails.
    struct Case { unsigned value; bool expected; } const cases[] = {
        {0, false}, {1, true}, {2, true}, {3, false}, {64, true}, {96, false}, {0x80000000u, true}, {0xFFFFFFFFu, false},
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.expected, ZYR::isPowerOfTwo(c.value)) << c.value;

    ZYR::float4 v(1, 2, 3, 4);
    v[2] = 7;
    EXPECT_EQ(7.0f, v.z);
    // Indexing gives the member itself and not a copy, which is why the write through v[2] shows
    // in v.z.
    EXPECT_EQ(&v.x, &v[0]);
    ZYR::float3 w(5, 6, 7);
    EXPECT_EQ(6.0f, w[1]);
}

TEST(CoreHelpers, CoreLibraryState)
{
    EXPECT_FALSE(ZYR::Core::Library::isInitialized());
    ZYR::Core::Library::initialize();
    EXPECT_TRUE(ZYR::Core::Library::isInitialized());
    ZYR::Core::Library::terminate();
    EXPECT_FALSE(ZYR::Core::Library::isInitialized());
}

} // namespace

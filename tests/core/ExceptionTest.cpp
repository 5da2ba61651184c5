/*
 * Checks which base types catch a library exception, what its file, line and text accessors
 * return, and how clone() copies it. The clone tests compare liveAllocations() before and after,
 * so a leaked block shows up as a difference. Injected failures are armed just before the call
 * that is to meet them.
 */
#include "zyr_core/Exception.h"
#include "zyr_core/testing/AllocationFailure.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using ZYR::ExceptionBase;
using ZYR::InternalException;
using ZYR::LogicalException;

TEST(CoreException, InternalExceptionIsCaughtByEveryBase)
{
    auto throwIt = [] { throw InternalException("unit.cpp", 12, "isInitialized_"); };
    EXPECT_THROW(throwIt(), InternalException);
    EXPECT_THROW(throwIt(), LogicalException);
    EXPECT_THROW(throwIt(), ExceptionBase);
    EXPECT_THROW(throwIt(), std::exception);
    try {
        // Caught by reference to a base, so what() and write() still run on the InternalException
        // that was thrown.
        throwIt();
    } catch (LogicalException const& e) {
        EXPECT_STREQ("unit.cpp", e.file());
        EXPECT_EQ(12, e.line());
        EXPECT_STREQ("isInitialized_", e.text());
        EXPECT_STREQ("unit.cpp:12: isInitialized_", e.what());
        std::ostringstream os;
        e.write(os);
        EXPECT_EQ("unit.cpp:12: isInitialized_", os.str());
    }
}

TEST(CoreException, CloneKeepsDynamicTypeAndFields)
{
    InternalException const original("a.cpp", 3, "Enforce tex != NULL");
    long const before = ZYR::testing::liveAllocations();
    std::unique_ptr<ExceptionBase> copy(static_cast<ExceptionBase const&>(original).clone());
    // Exactly one more block: the copy makes no further tagged allocation for its texts.
    EXPECT_EQ(before + 1, ZYR::testing::liveAllocations());
    ASSERT_NE(nullptr, copy);
    // The clone was made through the base type, so this cast fails if clone() cuts the object down
    // to a base.
    auto* typed = dynamic_cast<InternalException*>(copy.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_STREQ("a.cpp", typed->file());
    EXPECT_EQ(3, typed->line());
    EXPECT_STREQ("Enforce tex != NULL", typed->text());
    // The owner's plain delete returns the block to the tagged allocator.
    copy.reset();
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
}

TEST(CoreException, CloneReturnsNullWhenAllocationFails)
{
    LogicalException const original("a.cpp", 3, "text");
    ZYR::testing::failNextAllocations(1);
    EXPECT_EQ(nullptr, original.clone());
    // Nothing pending proves that clone() itself met the failure, and the next clone then
    // succeeds.
    EXPECT_EQ(0u, ZYR::testing::pendingAllocationFailures());
    std::unique_ptr<ExceptionBase> second(original.clone());
    EXPECT_NE(nullptr, second);
}

TEST(CoreException, NullTextsBecomeEmpty)
{
    LogicalException const e(nullptr, 0, nullptr);
    EXPECT_STREQ("", e.file());
    EXPECT_STREQ("", e.text());
}

} // namespace

/*
 * Checks that the GL exception keeps its code, file, line and text when it is caught as a base,
 * cloned or assigned, and that a clone made without memory comes back as null.
 */
#include "zyr_ogl/ExceptionOGL.h"
#include "zyr_core/testing/AllocationFailure.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ZYR::OGL::ExceptionOGL;

TEST(ExceptionOGL, CaughtByEachBaseKeepsItsCode)
{
    auto throwIt = [] { throw ExceptionOGL("a", 7, "invalid enumerant", 0x0500); };
    EXPECT_THROW(throwIt(), ExceptionOGL);
    EXPECT_THROW(throwIt(), ZYR::ExceptionBase);
    EXPECT_THROW(throwIt(), std::exception);
    try {
        throwIt();
    } catch (ZYR::LogicalException const& e) {
        // The handler takes the exception by reference, so the object is not sliced and the cast
        // can reach the GL type's code.
        auto const* typed = dynamic_cast<ExceptionOGL const*>(&e);
        ASSERT_NE(nullptr, typed);
        EXPECT_EQ(0x0500u, typed->errorNumber());
        EXPECT_STREQ("a", e.file());
        EXPECT_EQ(7, e.line());
        EXPECT_STREQ("invalid enumerant", e.text());
    }
    // A code that is no GL error token is kept as given.
    EXPECT_EQ(0xDEADBEEFu, ExceptionOGL("f", 1, "t", 0xDEADBEEFu).errorNumber());
}

TEST(ExceptionOGL, CloneKeepsTypeCodeAndLocation)
{
    ExceptionOGL const original("file.cpp", 42, "Unbalanced glBegin()!", 0);
    // Cast to the base first, so the clone is made as by code that knows only ExceptionBase; the
    // unique_ptr then owns the copy.
    std::unique_ptr<ZYR::ExceptionBase> copy(static_cast<ZYR::ExceptionBase const&>(original).clone());
    auto* typed = dynamic_cast<ExceptionOGL*>(copy.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ(0u, typed->errorNumber());
    EXPECT_STREQ("file.cpp", typed->file());
    EXPECT_EQ(42, typed->line());
    EXPECT_STREQ("Unbalanced glBegin()!", typed->text());
    EXPECT_STREQ(original.what(), typed->what());
}

TEST(ExceptionOGL, CloneReturnsNullWithoutMemory)
{
    ExceptionOGL const original("f", 1, "t", 0x0501);
    // Armed once the original exists, so the failure is left for clone() to meet.
    ZYR::testing::failNextAllocations(1);
    EXPECT_EQ(nullptr, original.clone());
    EXPECT_EQ(0x0501u, original.errorNumber());
}

TEST(ExceptionOGL, CopyAssignmentTakesTheSourceCode)
{
    ExceptionOGL target("t", 1, "old", 0x0502);
    ExceptionOGL const source("s", 2, "out of memory", 0x0505);
    // Every value differs between the two objects, so anything kept from the target would show.
    target = source;
    EXPECT_EQ(0x0505u, target.errorNumber());
    EXPECT_STREQ("s", target.file());
    EXPECT_EQ(2, target.line());
    EXPECT_STREQ("out of memory", target.text());
    ExceptionOGL const copied(source);
    EXPECT_EQ(0x0505u, copied.errorNumber());
}

} // namespace

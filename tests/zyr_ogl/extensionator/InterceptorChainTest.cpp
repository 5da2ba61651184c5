// The chain operations of both interceptor chains, GL and WGL: one typed
// suite, since the two chains are built alike.

#include "zyr_ogl/extensionator/OpenGLErrorChecker.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/extensionator/testing/ForwardingDecorator.h"
#include "zyr_ogl/extensionator/windows/wglInterceptor.h"

#include "../FailureText.h"
#include "WglForwardingDecorator.h"

#include "zyr_core/testing/AllocationFailure.h"

#include <gtest/gtest.h>

#include <new>

namespace {

using namespace ZYR::OGL;

// Gives the typed tests the names that differ between the two chains. A test reads them through
// TypeParam, so both structs must offer the same members.
struct GLChain {
    using Interceptor = OpenGLInterceptor;
    using Decorator = OpenGLInterceptorDecorator;
    using Checker = OpenGLErrorChecker;
    using TestDecorator = ZYR::OGL::testing::ForwardingDecorator;
    // Compared as exact text with what a refused destroy() reports. The quoted condition holds
    // only while the chain's top is the checker itself, so a change to its wording must be made
    // here too.
    static constexpr char const* kDestroyText = "Enforce dynamic_cast<OpenGLErrorChecker *>(gInterceptor) != NULL";
    static constexpr char const* kUnit = "zyr_ogl/extensionator/OpenGLInterceptor";
};

struct WGLChain {
    using Interceptor = wglInterceptor;
    using Decorator = wglInterceptorDecorator;
    using Checker = wglErrorChecker;
    using TestDecorator = zyr_test::WglForwardingDecorator;
    static constexpr char const* kDestroyText = "Enforce dynamic_cast<wglErrorChecker *>(gInterceptor) != NULL";
    static constexpr char const* kUnit = "zyr_ogl/extensionator/windows/wglInterceptor";
};

// The fixture depends on the template parameter, so test bodies reach its members through this->
// and its types through TypeParam.
template <class Chain>
class InterceptorChainTest : public ::testing::Test {
protected:
    using Interceptor = typename Chain::Interceptor;
    using Checker = typename Chain::Checker;
    using TestDecorator = typename Chain::TestDecorator;

    // Every test starts without a chain (one process per test) and leaves
    // none behind. The decorators outlive the chain's tear-down.
    void TearDown() override
    {
        // The pops come first because destroy() refuses while a decorator is on top. Instance()
        // makes a checker if the test left no chain, so there is one to pop from, and the null
        // that ends the loop means only the checker remains.
        while (Interceptor::Instance()->popInterceptor() != nullptr) {
        }
        Interceptor::destroy();
    }

    TestDecorator a;
    TestDecorator b;
    TestDecorator c;

    // A null pointer gives false as well, so a true result also shows that the interceptor exists.
    static bool isChecker(Interceptor* interceptor) { return dynamic_cast<Checker*>(interceptor) != nullptr; }
};

using Chains = ::testing::Types<GLChain, WGLChain>;
TYPED_TEST_SUITE(InterceptorChainTest, Chains);

TYPED_TEST(InterceptorChainTest, FirstInstanceCreatesTheCheckerOnce)
{
    using Interceptor = typename TypeParam::Interceptor;
    // Counted before the first Instance(), so the difference is the checker alone: one more after
    // the first call, and still one more after the second.
    long const before = ZYR::testing::liveAllocations();
    Interceptor* first = Interceptor::Instance();
    EXPECT_TRUE(this->isChecker(first));
    EXPECT_EQ(before + 1, ZYR::testing::liveAllocations());
    EXPECT_EQ(first, Interceptor::Instance());
    EXPECT_EQ(before + 1, ZYR::testing::liveAllocations());
}

TYPED_TEST(InterceptorChainTest, DecoratorsStackAndPopInReverseOrder)
{
    using Interceptor = typename TypeParam::Interceptor;
    auto& a = this->a;
    auto& b = this->b;
    Interceptor* checker = Interceptor::Instance();
    checker->addInterceptor(&a);
    Interceptor::Instance()->addInterceptor(&b);

    EXPECT_EQ(&b, Interceptor::Instance());
    EXPECT_EQ(&a, b.interceptor());
    EXPECT_EQ(checker, a.interceptor());

    EXPECT_EQ(&b, Interceptor::Instance()->popInterceptor());
    EXPECT_EQ(&a, Interceptor::Instance()->popInterceptor());
    // With only the checker left, pop returns null and keeps it in place, so the next Instance()
    // gives the same pointer.
    EXPECT_EQ(nullptr, Interceptor::Instance()->popInterceptor());
    EXPECT_EQ(checker, Interceptor::Instance());
    // Popped decorators keep pointing at their former next interceptor.
    EXPECT_EQ(&a, b.interceptor());
    EXPECT_EQ(checker, a.interceptor());
}

TYPED_TEST(InterceptorChainTest, PushReplacesTheNextInterceptorGivenAtConstruction)
{
    using Interceptor = typename TypeParam::Interceptor;
    typename TypeParam::TestDecorator decorator(&this->c);
    Interceptor* checker = Interceptor::Instance();
    checker->addInterceptor(&decorator);
    EXPECT_EQ(checker, decorator.interceptor());
    // This decorator is local to the test, so it must be popped here: TearDown runs after the body
    // and would otherwise reach a destroyed object.
    EXPECT_EQ(&decorator, Interceptor::Instance()->popInterceptor());
}

TYPED_TEST(InterceptorChainTest, PushOntoAChainNotYetCreatedCreatesItFirst)
{
    using Interceptor = typename TypeParam::Interceptor;
    auto& a = this->a;
    // Called on the decorator itself, since going through Instance() would already create the
    // chain. The checker must exist before the link is set, or the next interceptor would not be a
    // checker.
    a.addInterceptor(&a);
    EXPECT_EQ(&a, Interceptor::Instance());
    EXPECT_TRUE(this->isChecker(a.interceptor()));
}

TYPED_TEST(InterceptorChainTest, PushRefusesNullAndADecoratorAlreadyInTheChain)
{
    using Interceptor = typename TypeParam::Interceptor;
    auto& a = this->a;
    auto& b = this->b;
    Interceptor* checker = Interceptor::Instance();
    checker->addInterceptor(&a);
    // Called on the checker, yet b lands on top of a, not between a and the checker: a push goes
    // to the chain's top whichever interceptor it is called on.
    checker->addInterceptor(&b);

    EXPECT_EQ("Enforce decorator != NULL",
              zyr_test::failureText([&] { Interceptor::Instance()->addInterceptor(nullptr); }));
    // Tries the top and the one below it, so comparing with the top alone would not pass. With b
    // over a, pushing a again would link a to b and b to a, a loop that never reaches the checker.
    for (auto* again : {&a, &b}) {
        EXPECT_EQ("Enforce the decorator is not already in the interceptor chain",
                  zyr_test::failureText([&] { Interceptor::Instance()->addInterceptor(again); }));
    }
    // The chain is as it was.
    EXPECT_EQ(&b, Interceptor::Instance());
    EXPECT_EQ(&a, b.interceptor());
    EXPECT_EQ(checker, a.interceptor());
}

TYPED_TEST(InterceptorChainTest, ACheckerThatCannotBeMadeLeavesNoChainAndNoPush)
{
    using Interceptor = typename TypeParam::Interceptor;
    auto& a = this->a;
    long const before = ZYR::testing::liveAllocations();
    ZYR::testing::failNextAllocations(1);
    EXPECT_THROW(Interceptor::Instance(), std::bad_alloc);
    // Armed again because the first failure used up the one requested. The null next interceptor
    // checked below shows that the creation fails before a is linked.
    ZYR::testing::failNextAllocations(1);
    EXPECT_THROW(a.addInterceptor(&a), std::bad_alloc);
    EXPECT_EQ(nullptr, a.interceptor());
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
    // Nothing was pushed: the next Instance() is a checker of its own.
    EXPECT_TRUE(this->isChecker(Interceptor::Instance()));
}

TYPED_TEST(InterceptorChainTest, PopNeverCreatesTheChain)
{
    using Interceptor = typename TypeParam::Interceptor;
    long const before = ZYR::testing::liveAllocations();
    // Called on a decorator outside any chain, because Instance() would make the checker whose
    // absence is tested.
    EXPECT_EQ(nullptr, this->a.popInterceptor());
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
    // Without a chain, destroy() has nothing to free and must leave the count unchanged.
    Interceptor::destroy();
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
}

TYPED_TEST(InterceptorChainTest, DestroyRefusesWhileADecoratorIsPushedAndLeavesTheChainUsable)
{
    using Interceptor = typename TypeParam::Interceptor;
    auto& a = this->a;
    Interceptor* checker = Interceptor::Instance();
    checker->addInterceptor(&a);
    // Counted with the checker alive, so the count is one lower after the accepted destroy() and
    // back to this value once a fresh checker is made. The decorator belongs to the fixture and is
    // not freed.
    long const before = ZYR::testing::liveAllocations();

    EXPECT_EQ(TypeParam::kDestroyText, zyr_test::failureText([] { Interceptor::destroy(); }));
    // A second refused call, made to read the unit. It also shows that the first refusal changed
    // nothing that would let the next one through.
    EXPECT_EQ(TypeParam::kUnit, zyr_test::failureUnit([] { Interceptor::destroy(); }));
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
    EXPECT_EQ(&a, Interceptor::Instance());
    EXPECT_EQ(checker, a.interceptor());

    EXPECT_EQ(&a, Interceptor::Instance()->popInterceptor());
    Interceptor::destroy();
    EXPECT_EQ(before - 1, ZYR::testing::liveAllocations());
    // A later Instance() makes a fresh checker.
    EXPECT_TRUE(this->isChecker(Interceptor::Instance()));
    EXPECT_EQ(before, ZYR::testing::liveAllocations());
}

TYPED_TEST(InterceptorChainTest, ACheckerTheHostMakesIsNotTheChains)
{
    using Interceptor = typename TypeParam::Interceptor;
    Interceptor* checker = Interceptor::Instance();
    {
        // A checker built directly, outside the chain. Its pop finds no decorator to remove, and
        // its destructor at the end of the block must leave the chain's own checker in place.
        typename TypeParam::Checker own;
        EXPECT_EQ(nullptr, own.popInterceptor());
    }
    EXPECT_EQ(checker, Interceptor::Instance());
}

TYPED_TEST(InterceptorChainTest, DestroyingADecoratorLeavesTheChainBelowIt)
{
    using Interceptor = typename TypeParam::Interceptor;
    Interceptor* checker = Interceptor::Instance();
    {
        typename TypeParam::TestDecorator top;
        checker->addInterceptor(&this->a);
        checker->addInterceptor(&top);
        // Popped before the block ends, while top still exists. It keeps pointing at a afterwards,
        // so its destructor runs with that link set and must not disturb a or the checker below.
        EXPECT_EQ(&top, Interceptor::Instance()->popInterceptor());
    }
    EXPECT_EQ(&this->a, Interceptor::Instance());
    EXPECT_EQ(checker, this->a.interceptor());
}

} // namespace

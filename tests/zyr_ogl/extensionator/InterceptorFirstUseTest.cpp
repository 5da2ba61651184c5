// Threads that make their first call through an interceptor chain at the same
// moment: exactly one checker is made, every thread calls through it, and it
// is the only one to free (a second one would leak: the sanitizer builds
// report it). Built for the thread sanitizer too, where the creation must
// show no race.

#include "zyr_ogl/extensionator/OpenGLErrorChecker.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/extensionator/windows/wglInterceptor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace ZYR::OGL;

// A checked call that needs no current context: glGetError answers no error
// without one, and wglGetCurrentContext answers null.
struct GLChain {
    using Interceptor = OpenGLInterceptor;
    using Checker = OpenGLErrorChecker;
    static void firstCall(Interceptor* chain) { EXPECT_EQ(0u, chain->cgmGetError(__FILE__, __LINE__)); }
};

struct WGLChain {
    using Interceptor = wglInterceptor;
    using Checker = wglErrorChecker;
    static void firstCall(Interceptor* chain) { EXPECT_EQ(nullptr, chain->wcgmGetCurrentContext(__FILE__, __LINE__)); }
};

template <class Chain>
class InterceptorFirstUseTest : public ::testing::Test {};

using Chains = ::testing::Types<GLChain, WGLChain>;
TYPED_TEST_SUITE(InterceptorFirstUseTest, Chains);

TYPED_TEST(InterceptorFirstUseTest, ThreadsRacingToTheFirstCallShareOneChecker)
{
    using Interceptor = typename TypeParam::Interceptor;
    constexpr int kThreads = 16;
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        std::atomic<int> waiting{kThreads};
        std::vector<Interceptor*> seen(kThreads, nullptr);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                waiting.fetch_sub(1);
                while (waiting.load() > 0) {
                }
                Interceptor* const chain = Interceptor::Instance();
                TypeParam::firstCall(chain);
                seen[i] = chain;
            });
        }
        for (std::thread& t : threads)
            t.join();
        Interceptor* const checker = Interceptor::Instance();
        EXPECT_NE(nullptr, dynamic_cast<typename TypeParam::Checker*>(checker));
        for (int i = 0; i < kThreads; ++i)
            EXPECT_EQ(checker, seen[i]) << "round " << round << ", thread " << i;
        // The next round starts without a chain again.
        Interceptor::destroy();
    }
}

} // namespace

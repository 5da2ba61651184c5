// Several threads register, unregister and look up contexts at the same time.
// Contexts themselves are made and destroyed one at a time (the host
// serialises that, as the sharing registry asks); the lookups of the other
// threads run meanwhile, against the registrations and removals.

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"

#include "../ogl/ContextTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace ZYR::OGL;

class ExtensionManagerThreadsTest : public zyr_test::LibraryTest {
};

TEST_F(ExtensionManagerThreadsTest, LookupsRunAlongsideRegistrationsOnOtherThreads)
{
    startLibrary();
    ExtensionManager* expected = nullptr;
    {
        ContextOffscreen probe;
        probe.makeCurrent();
        expected = ExtensionManager::Instance();
        wglMakeCurrent(NULL, NULL);
    }
    ExtensionManager* const nullManager = ExtensionManager::Instance();

    constexpr int kThreads = 6;
    constexpr int kRounds = 8;
    constexpr int kLookups = 2000;
    std::mutex creation;
    std::atomic<int> wrong{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            try {
                for (int round = 0; round < kRounds; ++round) {
                    std::unique_ptr<ContextOffscreen> context;
                    {
                        std::lock_guard<std::mutex> lock(creation);
                        context = std::make_unique<ContextOffscreen>();
                    }
                    if (ExtensionManager::Instance() != nullManager)
                        ++wrong;
                    context->makeCurrent();
                    for (int i = 0; i < kLookups; ++i) {
                        if (ExtensionManager::Instance() != expected)
                            ++wrong;
                    }
                    wglMakeCurrent(NULL, NULL);
                    std::lock_guard<std::mutex> lock(creation);
                    context.reset();
                }
            } catch (...) {
                ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(0, wrong.load());
}

} // namespace

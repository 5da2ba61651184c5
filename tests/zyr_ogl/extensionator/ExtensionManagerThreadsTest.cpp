// Several threads register, unregister and look up contexts at the same time.
// Here contexts are made and destroyed one at a time, so that the lookups of
// the other threads run against single registrations and removals (creation
// on several threads at once has cases of its own).

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"

#include "../ogl/ContextTestSupport.h"

#include "zyr_platform/Testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace ZYR::OGL;
namespace seams = ZYR::platform::testing;

class ExtensionManagerThreadsTest : public zyr_test::LibraryTest {
protected:
    // Offscreen contexts of the library, one per device, none current.
    static std::vector<std::unique_ptr<ContextOffscreen>> contextsOn(int devices)
    {
        std::vector<std::unique_ptr<ContextOffscreen>> contexts;
        for (int i = 0; i < devices; ++i) {
            DISPLAY_DEVICEA record = {};
            Context::displayDevice(static_cast<std::uint64_t>(i), record);
            contexts.push_back(std::make_unique<ContextOffscreen>(record));
        }
        return contexts;
    }

    // Waits until `count` threads have arrived.
    static void meet(std::atomic<int>& arrived, int count)
    {
        arrived.fetch_add(1);
        while (arrived.load() < count)
            std::this_thread::yield();
    }
};

TEST_F(ExtensionManagerThreadsTest, LookupsRunAlongsideRegistrationsOnOtherThreads)
{
    startLibrary();
    ExtensionManager* expected = nullptr;
    {
        ContextOffscreen probe;
        probe.makeCurrent();
        expected = ExtensionManager::Instance();
        wglMakeCurrent(nullptr, nullptr);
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
                    wglMakeCurrent(nullptr, nullptr);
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

// Each thread finds the manager of the context current on it, not the one
// another thread found last: two threads on contexts of two devices look up
// side by side, swap their contexts halfway, and meanwhile the main thread
// keeps registering and unregistering contexts.
TEST_F(ExtensionManagerThreadsTest, ThreadsOnContextsOfTwoDevicesEachFindTheirContextsManager)
{
    seams::setDisplayDevices({seams::makeDisplayDevice(0, 0, 0, 0,
                                                       DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE),
                              seams::makeDisplayDevice(1, 0, 1920, 0, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)});
    startLibrary();
    std::vector<std::unique_ptr<ContextOffscreen>> const contexts = contextsOn(2);
    ExtensionManager* managers[2] = {};
    for (int i = 0; i < 2; ++i) {
        contexts[static_cast<size_t>(i)]->makeCurrent();
        managers[i] = ExtensionManager::Instance();
    }
    wglMakeCurrent(nullptr, nullptr);
    ASSERT_NE(managers[0], managers[1]);

    // Each phase of a thread overlaps at least two changes of the map.
    constexpr int kLookups = 20000;
    std::atomic<int> changes{0};
    std::atomic<int> released{0};
    std::atomic<int> done{0};
    std::atomic<int> wrong{0};
    std::atomic<int> failures{0};
    auto lookups = [&](int own) {
        try {
            for (int phase = 0; phase < 2; ++phase) {
                int const index = phase == 0 ? own : 1 - own;
                contexts[static_cast<size_t>(index)]->makeCurrent();
                int const until = changes.load() + 2;
                for (int i = 0; i < kLookups || changes.load() < until; ++i) {
                    if (ExtensionManager::Instance() != managers[index])
                        ++wrong;
                }
                wglMakeCurrent(nullptr, nullptr);
                if (phase == 0)
                    meet(released, 2);
            }
        } catch (...) {
            ++failures;
        }
        ++done;
    };
    std::thread first(lookups, 0);
    std::thread second(lookups, 1);
    while (done.load() < 2) {
        ContextOffscreen passing;
        ++changes;
    }
    first.join();
    second.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(0, wrong.load());
}

// A lookup asks WGL once, on whatever thread it runs, and every question is
// counted: those of threads that have ended, and those of later threads that
// take over their counters.
TEST_F(ExtensionManagerThreadsTest, EachLookupAsksWGLOnceOnEveryThread)
{
    startLibrary();
    constexpr unsigned kThreads = 4;
    constexpr unsigned kLookups = 1000;
    std::vector<std::unique_ptr<ContextOffscreen>> const contexts = contextsOn(1);
    HDC const dc = contexts[0]->deviceContext();
    HGLRC const rc = contexts[0]->renderContext();
    auto round = [&] {
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                // One of them on the context, the others on none.
                if (t == 0)
                    wglMakeCurrent(dc, rc);
                for (unsigned i = 0; i < kLookups; ++i)
                    ExtensionManager::Instance();
                if (t == 0)
                    wglMakeCurrent(nullptr, nullptr);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    };
    seams::resetCallCounts();
    round();
    EXPECT_EQ(kThreads * kLookups, seams::callCount("wglGetCurrentContext"));
    round();
    EXPECT_EQ(2 * kThreads * kLookups, seams::callCount("wglGetCurrentContext"));
    seams::resetCallCounts();
    ExtensionManager::Instance();
    EXPECT_EQ(1u, seams::callCount("wglGetCurrentContext"));
}

} // namespace

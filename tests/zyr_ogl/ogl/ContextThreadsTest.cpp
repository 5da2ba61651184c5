// Contexts made and destroyed on several threads at once, with nothing
// serialising them: the sharing registry, the per-device managers, the
// per-context map and the filtering caches stay whole. These cases also run
// under ThreadSanitizer.

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"
#include "zyr_ogl/ogl/ContextWindowed_WIN_OS.h"
#include "zyr_ogl/ogl/ContextWrapped.h"
#include "zyr_ogl/ogl/Texture2.h"

#include "ContextTestSupport.h"
#include "../ThreadsTestSupport.h"

#include "zyr_platform/Testing.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ZYR::OGL;
namespace seams = ZYR::platform::testing;

class ContextThreadsTest : public zyr_test::LibraryTest {
protected:
    static constexpr int kThreads = 12;

    // Runs work(thread) on kThreads threads that start together; a failure
    // on any of them is kept, with its text, for the test to report.
    void onEveryThread(std::function<void(int)> const& work)
    {
        // No context stays current on a thread that ends.
        zyr_test::onEveryThread(
            kThreads,
            [&](int thread) {
                work(thread);
                wglMakeCurrent(nullptr, nullptr);
            },
            [this](std::string const& text) {
                fail(text);
                wglMakeCurrent(nullptr, nullptr);
            });
    }

    void fail(std::string const& text)
    {
        std::lock_guard<std::mutex> lock(failuresLock_);
        failures_.push_back(text);
    }

    std::vector<std::string> failures() const { return failures_; }

    // The manager of contexts on the primary device, asked on this thread.
    static ExtensionManager* primaryManager()
    {
        ContextOffscreen const probe;
        probe.makeCurrent();
        ExtensionManager* const manager = ExtensionManager::Instance();
        wglMakeCurrent(nullptr, nullptr);
        return manager;
    }

private:
    std::mutex failuresLock_;
    std::vector<std::string> failures_;
};

// Each thread creates and destroys offscreen contexts, and in between makes
// its context current, makes a few checked calls and a texture.
TEST_F(ContextThreadsTest, TwelveThreadsCreateAndDestroyOffscreenContexts)
{
    startLibrary();
    // The chain is made on its first use, which is not what this case is about.
    OpenGLInterceptor::Instance();
    ExtensionManager* const expected = primaryManager();

    constexpr int kRounds = 6;
    std::atomic<int> wrong{0};
    onEveryThread([&](int) {
        for (int round = 0; round < kRounds; ++round) {
            ContextOffscreen const context;
            context.makeCurrent();
            if (ExtensionManager::Instance() != expected || !context.isSharingWithCurrentContext())
                ++wrong;
            OpenGLInterceptor* const gl = OpenGLInterceptor::Instance();
            gl->cgmClearColor(__FILE__, __LINE__, 0.25f, 0.5f, 0.75f, 1.0f);
            gl->cgmClear(__FILE__, __LINE__, GL_COLOR_BUFFER_BIT);
            Texture2D texture(Texture::RGBA8, 16, 16, false, nullptr);
            gl->cgmBindTexture(__FILE__, __LINE__, GL_TEXTURE_2D, texture.objectID());
            GLint bound = 0;
            gl->cgmGetIntegerv(__FILE__, __LINE__, GL_TEXTURE_BINDING_2D, &bound);
            if (static_cast<GLuint>(bound) != texture.objectID())
                ++wrong;
            gl->cgmBindTexture(__FILE__, __LINE__, GL_TEXTURE_2D, 0);
            gl->cgmFinish(__FILE__, __LINE__);
            wglMakeCurrent(nullptr, nullptr);
        }
    });
    EXPECT_EQ(std::vector<std::string>(), failures());
    EXPECT_EQ(0, wrong.load());
}

// Contexts that share with one context all join its group, whichever thread
// makes them, and a context of its own stays out of it.
TEST_F(ContextThreadsTest, ContextsSharingWithOneContextAllJoinItsGroup)
{
    startLibrary();
    ContextOffscreen const root;
    std::atomic<int> wrong{0};
    onEveryThread([&](int) {
        for (int round = 0; round < 4; ++round) {
            ContextOffscreen const sibling(&root);
            ContextOffscreen const alone;
            sibling.makeCurrent();
            if (!root.isSharingWithCurrentContext() || alone.isSharingWithCurrentContext())
                ++wrong;
            wglMakeCurrent(nullptr, nullptr);
        }
    });
    EXPECT_EQ(std::vector<std::string>(), failures());
    EXPECT_EQ(0, wrong.load());
}

// A device attached after start-up has no manager: the threads that make
// its first contexts at the same time get one manager between them.
TEST_F(ContextThreadsTest, FirstContextsOfANewDeviceShareOneManager)
{
    startLibrary();
    seams::setDisplayDevices({seams::makeDisplayDevice(0, 0, 0, 0,
                                                       DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE),
                              seams::makeDisplayDevice(1, 0, 1920, 0)});
    DISPLAY_DEVICEA second = {};
    Context::displayDevice(1, second);
    ExtensionManager* managers[kThreads] = {};
    onEveryThread([&](int t) {
        ContextOffscreen const context(second);
        context.makeCurrent();
        managers[t] = ExtensionManager::Instance();
    });
    EXPECT_EQ(std::vector<std::string>(), failures());
    ContextOffscreen const later(second);
    later.makeCurrent();
    for (ExtensionManager* manager : managers)
        EXPECT_EQ(ExtensionManager::Instance(), manager);
    EXPECT_NE(primaryManager(), ExtensionManager::Instance());
}

// The filtering probe runs once for a manager, however many threads ask
// first, and they all get its answer. The probe places the context it is
// asked on by a live sharing test, which makes the first context of each
// sharing group current in turn; so the threads' contexts all share with one
// that is current nowhere.
TEST_F(ContextThreadsTest, TheFilteringProbeRunsOnceForThreadsThatAskTogether)
{
    startLibrary();
    ContextOffscreen const root;
    root.makeCurrent();
    ExtensionManager* const manager = ExtensionManager::Instance();
    ASSERT_TRUE(manager->supportsFloatingPointTextures());
    ASSERT_TRUE(manager->supportsRenderToTexture());
    wglMakeCurrent(nullptr, nullptr);
    seams::resetCallCounts();
    std::atomic<int> yes{0};
    onEveryThread([&](int) {
        ContextOffscreen const context(&root);
        context.makeCurrent();
        if (manager->supportsFloatFiltering())
            ++yes;
    });
    EXPECT_EQ(std::vector<std::string>(), failures());
    EXPECT_EQ(kThreads, yes.load());
    // One probe draws with one projection.
    EXPECT_EQ(1u, seams::callCount("glOrtho"));
}

// A context current on another thread cannot be deleted: the platform
// refuses, as Windows does. The thread that tried gets its own current
// context back, and the context stays registered, so the other thread goes
// on with it through the chain.
TEST_F(ContextThreadsTest, DeletingAContextCurrentOnAnotherThreadLeavesItUsableThere)
{
    seams::reuseHandles(true);
    startLibrary();
    OpenGLInterceptor::Instance();
    zyr_test::HostWindow const window;
    ContextOffscreen const mine;
    ContextOffscreen const sibling;
    Context* busy = new ContextWindowed(window.window(), BufferFormat(BufferFormat::RGB8), Context::SINGLE_BUFFERED,
                                        Context::NO_MULTISAMPLING, &sibling);
    HGLRC const busyRC = busy->renderContext();
    ExtensionManager* const manager = primaryManager();

    std::promise<void> current;
    std::promise<void> refused;
    std::thread user([&] {
        try {
            busy->makeCurrent();
            current.set_value();
            refused.get_future().wait();
            OpenGLInterceptor* const gl = OpenGLInterceptor::Instance();
            gl->cgmClearColor(__FILE__, __LINE__, 0.25f, 0.5f, 0.75f, 1.0f);
            gl->cgmClear(__FILE__, __LINE__, GL_COLOR_BUFFER_BIT);
            if (ExtensionManager::Instance() != manager || !sibling.isSharingWithCurrentContext())
                fail("the context is no longer registered");
        } catch (std::exception const& e) {
            fail(e.what());
        }
        wglMakeCurrent(nullptr, nullptr);
    });
    current.get_future().wait();
    mine.makeCurrent();
    EXPECT_EQ("ContextOffscreen::~ContextWindowed failed to delete rendering context: fatal exception",
              zyr_test::failureText([&] { delete busy; }));
    EXPECT_EQ(mine.renderContext(), wglGetCurrentContext());
    EXPECT_EQ(mine.deviceContext(), wglGetCurrentDC());
    refused.set_value();
    user.join();
    EXPECT_EQ(std::vector<std::string>(), failures());

    // Released there, the rendering context is the host's to delete. A
    // context that then gets its handle is a new one, in a group of its own.
    EXPECT_TRUE(wglDeleteContext(busyRC));
    HGLRC const again = wglCreateContext(window.dc());
    ASSERT_EQ(busyRC, again);
    wglMakeCurrent(window.dc(), again);
    {
        ContextWrapped const wrapped(window.dc(), again, window.window());
        EXPECT_FALSE(sibling.isSharingWithCurrentContext());
        EXPECT_TRUE(wrapped.isSharingWithCurrentContext());
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(again);
}

} // namespace

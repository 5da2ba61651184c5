/*
 * Checks the life of the hidden helper window: its window class, its size and position, and what
 * is reported when a step of making or destroying it fails. The class name contains the object's
 * address, so the tests can rebuild it and ask Windows whether the class still exists. Failures
 * are injected by function name through the platform's test hooks just before the step concerned,
 * and failureText turns the exception into text to compare.
 */
#include "zyr_ogl/InternalWindow.h"

#include "ogl/ContextTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using ZYR::OGL::InternalWindow;
using zyr_test::failureText;
namespace seams = ZYR::platform::testing;

using InternalWindowTest = zyr_test::PlatformTest;

std::string classNameOf(InternalWindow const* window)
{
    char name[64];
    std::snprintf(name, sizeof name, "OpenGL%p", static_cast<void const*>(window));
    return name;
}

// UnregisterClassA answers "class has windows" for a class that is registered
// and in use, "class does not exist" for one that is gone.
DWORD classState(std::string const& name)
{
    // Cleared first, so that the code returned is the one UnregisterClassA sets. A success there
    // would remove the class, and is itself counted as a test failure.
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassA(name.c_str(), GetModuleHandleA(nullptr)));
    return GetLastError();
}

TEST_F(InternalWindowTest, EachWindowHasAClassOfItsOwn)
{
    auto first = std::make_unique<InternalWindow>(0, 0);
    auto second = std::make_unique<InternalWindow>(0, 0);
    // Both names are built while the windows live, because the first is still needed after its
    // window is gone.
    std::string const firstClass = classNameOf(first.get());
    std::string const secondClass = classNameOf(second.get());
    ASSERT_NE(firstClass, secondClass);
    EXPECT_EQ(DWORD(ERROR_CLASS_HAS_WINDOWS), classState(firstClass));
    EXPECT_EQ(DWORD(ERROR_CLASS_HAS_WINDOWS), classState(secondClass));

    first.reset();
    EXPECT_EQ(DWORD(ERROR_CLASS_DOES_NOT_EXIST), classState(firstClass));
    EXPECT_EQ(DWORD(ERROR_CLASS_HAS_WINDOWS), classState(secondClass));
}

TEST_F(InternalWindowTest, HiddenWithAnEightByEightClientAreaAtItsPosition)
{
    // A negative x, left of the primary screen's origin, has to arrive unchanged.
    InternalWindow const window(-1920, 0);
    HWND const handle = window.windowHandle();
    ASSERT_NE(HWND(nullptr), handle);
    EXPECT_FALSE(IsWindowVisible(handle));

    RECT client = {};
    ASSERT_TRUE(GetClientRect(handle, &client));
    EXPECT_EQ(8, client.right - client.left);
    EXPECT_EQ(8, client.bottom - client.top);

    RECT frame = {};
    ASSERT_TRUE(GetWindowRect(handle, &frame));
    EXPECT_EQ(-1920, frame.left);
    EXPECT_EQ(0, frame.top);
}

TEST_F(InternalWindowTest, ConstructionFailures)
{
    seams::failNextCalls("RegisterClassExA", 1, ERROR_CLASS_ALREADY_EXISTS);
    EXPECT_EQ("Unable to register window class", failureText([] { InternalWindow(0, 0); }));

    // The class of a window that could not be made is not left registered.
    seams::resetCallCounts();
    seams::failNextCalls("CreateWindowExA", 1, ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ("Unable to create window", failureText([] { InternalWindow(0, 0); }));
    EXPECT_EQ(1u, seams::callCount("RegisterClassExA"));
    EXPECT_EQ(1u, seams::callCount("UnregisterClassA"));
}

TEST_F(InternalWindowTest, DestructionFailuresAreReported)
{
    struct Case {
        char const* function;
        char const* text;
    };
    Case const cases[] = {{"GetDC", "hDC != 0"},
                          {"ReleaseDC", "Unable to release the device context"},
                          {"UnregisterClassA", "Unable to unregister window class"}};
    // All made first: a window whose destruction failed keeps its class, so
    // no later window may take its address (and so its class name).
    InternalWindow* windows[std::size(cases)];
    for (InternalWindow*& window : windows)
        window = new InternalWindow(0, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].function);
        // Armed after all the windows are made, so the call that fails is one the destructor
        // makes.
        seams::failNextCalls(cases[i].function, 1, ERROR_INVALID_HANDLE);
        InternalWindow* const window = windows[i];
        // A delete expression releases the memory even when the destructor throws, which is how a
        // later window could get the same address.
        EXPECT_EQ(cases[i].text, failureText([window] { delete window; }));
    }
}

TEST_F(InternalWindowTest, DestructionFailureWhileUnwindingIsDropped)
{
    try {
        InternalWindow const window(0, 0);
        seams::failNextCalls("GetDC", 1, ERROR_INVALID_HANDLE);
        // Unwinding destroys the window, whose destructor then meets the GetDC failure armed
        // above. A second exception leaving it at that moment would end the program through
        // std::terminate, so only the first one may reach the handler.
        throw std::runtime_error("first failure");
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ("first failure", e.what());
    }
}

} // namespace

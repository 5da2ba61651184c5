#pragma once

// Helpers of the context and start-up tests: exact failure texts, and a
// fixture that starts the core library on the platform layer's default
// display table.

#include "../FailureText.h"

#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/ogl/Context_WIN_OS.h"

#include "zyr_core/CoreLibrary.h"
#include "zyr_platform/Testing.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

namespace zyr_test {

// The core library is up and the platform layer answers as it does by
// default; nothing is current on the test's thread at either end.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZYR::platform::testing::reset();
        ZYR::Core::Library::initialize();
    }
    void TearDown() override
    {
        wglMakeCurrent(nullptr, nullptr);
        if (ZYR::Core::Library::isInitialized())
            ZYR::Core::Library::terminate();
        ZYR::platform::testing::reset();
    }
};

// As PlatformTest, and the library is shut down at the end when a test
// started it (so no manager outlives the test).
class LibraryTest : public PlatformTest {
protected:
    void startLibrary() { ZYR::OGL::Library::initialize(ZYR::OGL::Library::InitOptions()); }
    void TearDown() override
    {
        if (ZYR::OGL::Library::isInitialized())
            ZYR::OGL::Library::terminate();
        PlatformTest::TearDown();
    }
};

// Reaches the protected creation machinery of Context. It owns nothing:
// a rendering context it creates is deleted by the test.
struct ContextAccess : ZYR::OGL::Context {
    using Context::choosePixelFormat;
    using Context::createRenderingContext;
    using Context::destroyContext;
    using Context::initialize;
    using Context::initializeExtensions;
    using Context::setPixelFormat;
    using Context::shareLists;

    int pixelFormat() const { return nPixelFormat_; }
    void adopt(HDC dc, HGLRC rc)
    {
        hDC_ = dc;
        hGLRC_ = rc;
    }
};

} // namespace zyr_test

namespace zyr_test {

// A window of the host's, made with plain Win32 calls, without a pixel
// format yet.
class HostWindow {
public:
    explicit HostWindow(int x = 0, int y = 0)
    {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        std::snprintf(className_, sizeof className_, "HostWindow%p", static_cast<void*>(this));
        windowClass.lpszClassName = className_;
        EXPECT_NE(0, RegisterClassExA(&windowClass));
        window_ = CreateWindowExA(0, className_, nullptr, WS_OVERLAPPEDWINDOW, x, y, 64, 64, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(HWND(nullptr), window_);
    }
    ~HostWindow()
    {
        DestroyWindow(window_);
        UnregisterClassA(className_, GetModuleHandleA(nullptr));
    }
    HostWindow(HostWindow const&) = delete;
    HostWindow& operator=(HostWindow const&) = delete;

    HWND window() const { return window_; }
    HDC dc() const { return GetDC(window_); }

private:
    char className_[64];
    HWND window_ = nullptr;
};

// A rendering context made with plain Win32 calls on a host window at
// (x, y), the way a host makes its own contexts; current unless asked not.
class HostContext : public HostWindow {
public:
    explicit HostContext(int x = 0, int y = 0, bool current = true) : HostWindow(x, y)
    {
        PIXELFORMATDESCRIPTOR descriptor = {};
        descriptor.nSize = sizeof descriptor;
        descriptor.nVersion = 1;
        descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
        descriptor.cColorBits = 32;
        descriptor.cAlphaBits = 8;
        EXPECT_TRUE(SetPixelFormat(dc(), ChoosePixelFormat(dc(), &descriptor), &descriptor));
        rc_ = wglCreateContext(dc());
        EXPECT_NE(HGLRC(nullptr), rc_);
        if (current) {
            EXPECT_TRUE(wglMakeCurrent(dc(), rc_));
        }
    }
    ~HostContext()
    {
        if (wglGetCurrentContext() == rc_)
            wglMakeCurrent(nullptr, nullptr);
        if (rc_ != nullptr)
            wglDeleteContext(rc_);
    }

    HGLRC rc() const { return rc_; }
    void makeCurrent() const { EXPECT_TRUE(wglMakeCurrent(dc(), rc_)); }
    // The host deletes its context behind the library's back.
    void deleteContext()
    {
        wglDeleteContext(rc_);
        rc_ = nullptr;
    }
    // The host deleted its context some other way (through the WGL chain).
    void forgetDeletedContext() { rc_ = nullptr; }

private:
    HGLRC rc_ = nullptr;
};

} // namespace zyr_test

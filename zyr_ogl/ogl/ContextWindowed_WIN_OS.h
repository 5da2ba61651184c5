#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/BufferFormat.h"
#include "zyr_ogl/ogl/Context_WIN_OS.h"

#include <windows.h>

namespace ZYR::OGL {

// A context that draws into a window of the client's, with the client's
// buffer format, buffering and multisampling.
class ZYR_OGL_API ContextWindowed : public Context {
public:
    // share may be null: the context then opens a sharing group of its own.
    ContextWindowed(HWND window, BufferFormat const& format, teBuffering buffering, teMultisample samples,
                    Context const* share);
    ~ContextWindowed() noexcept(false) override;

    void swapBuffers();
    // Acts on the calling thread's current context, which need not be this one.
    void enableSyncToVerticalRetrace(bool enable);
};

} // namespace ZYR::OGL

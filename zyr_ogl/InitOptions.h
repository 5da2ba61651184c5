#pragma once

#include "zyr_ogl/Export.h"

namespace ZYR::OGL::internal {

// The one layout shared by Library::InitOptions and ExtensionManager::InitOptions.
// The flags are stored for the host; the library itself reads neither.
class ZYR_OGL_API InitOptionsFlags {
public:
    InitOptionsFlags() = default;
    InitOptionsFlags& operator=(InitOptionsFlags const&) = default;
    ~InitOptionsFlags() = default;

    bool throwOnNullContext() const { return throwOnNullContext_; }
    bool flushOnMakeCurrentMacOnly() const { return flushOnMakeCurrentMacOnly_; }
    void setThrowOnNullContext(bool value) { throwOnNullContext_ = value; }
    void setFlushOnMakeCurrentMacOnly(bool value) { flushOnMakeCurrentMacOnly_ = value; }

private:
    bool throwOnNullContext_ = true;
    bool flushOnMakeCurrentMacOnly_ = true;
};

} // namespace ZYR::OGL::internal

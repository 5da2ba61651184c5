#pragma once

#include <cstdint>

namespace ZYR::OGL::internal {

// The object name space of a rendering context, as a wrapper notes it when
// it makes its GL object: the context's sharing group while the context is
// in the sharing registry (group ids are never reused), otherwise the
// rendering context itself (group 0).
struct NameSpace {
    std::uint64_t group = 0;
    void const* context = nullptr;
};

// The name space of the calling thread's current rendering context (both
// members null without one).
NameSpace currentNameSpace();

// Whether the calling thread's current rendering context uses the names of
// space, so that an object named there may be deleted now: false with no
// current context, and for a context that shares nothing with it.
bool isCurrentNameSpace(NameSpace const& space);

} // namespace ZYR::OGL::internal

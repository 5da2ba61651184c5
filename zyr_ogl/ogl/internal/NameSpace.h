#pragma once

#include <cstdint>

namespace ZYR::OGL::internal {

// The object name space of a rendering context, as a wrapper notes it when
// it makes its GL object: the context's sharing group while the context is
// in the sharing registry (group ids are never reused, group 0 is none), and
// for a host's context, one the library did not make, also the rendering
// context itself: wrapping and unwrapping it change its group, not its names.
struct NameSpace {
    std::uint64_t group = 0;
    void const* context = nullptr;
    bool host = false;
};

// The name space of the calling thread's current rendering context (none,
// with a null context, without one).
NameSpace currentNameSpace();

// Whether the calling thread's current rendering context uses the names of
// space, so that an object named there may be deleted now: false with no
// current context, and for a context that shares nothing with it. A host's
// context is taken as the same one while its handle is: the library does not
// see a host delete its context.
bool isCurrentNameSpace(NameSpace const& space);

} // namespace ZYR::OGL::internal

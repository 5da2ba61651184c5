#pragma once

// The lock under which a tracer line or a recorded statement goes into its
// stream whole. The chain is process-wide, so every thread's calls pass the
// same decorators, and a recording's GL and WGL recorders share one text
// stream: the lock goes with the stream, so that everything written to one
// stream, by any of them, arrives as whole lines in the order the lines take
// the lock. A few locks serve every stream (streams that share one only wait
// for each other); a line never takes a second lock while it holds one.

#include "zyr_ogl/Export.h"

#include <mutex>
#include <ostream>

namespace ZYR::OGL::internal {

ZYR_OGL_API std::mutex& streamLock(std::ostream const& stream);

// Holds the stream's lock for its scope.
class StreamLock {
public:
    explicit StreamLock(std::ostream const& stream) : lock_(streamLock(stream)) {}
    StreamLock(StreamLock const&) = delete;
    StreamLock& operator=(StreamLock const&) = delete;

private:
    std::lock_guard<std::mutex> lock_;
};

} // namespace ZYR::OGL::internal

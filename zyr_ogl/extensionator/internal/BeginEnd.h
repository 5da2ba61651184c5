#pragma once

// Which rendering contexts have a checked glBegin open. GL keeps glBegin/glEnd
// per context, so the checker does too: keyed by the calling thread's current
// rendering context, whoever made it current (the library, or the host with
// wglMakeCurrent), and whichever checker was made since. A context leaves the
// record when the library deletes it, or sees it deleted through the WGL
// chain, and a context the library makes starts outside glBegin: the platform
// hands the values of deleted handles out again.

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

// Read on every checked call inside glBegin/glEnd, so where the compiler
// allows it a plain thread variable of the static model: one load off the
// thread pointer, with no call to find it and no initialisation test (the
// library is loaded with the program, or early).
#if defined(__GNUC__) && !defined(_WIN32)
#define ZYR_CHECKER_THREAD_VARIABLE __thread __attribute__((tls_model("initial-exec")))
#else
#define ZYR_CHECKER_THREAD_VARIABLE thread_local
#endif

namespace ZYR::OGL::internal {

// How many contexts have a glBegin open. While it is 0, as nearly always,
// every checked call is outside glBegin/glEnd without asking anything more:
// one load. A thread sees its own context's glBegin counted, since it counted
// it itself or made the context current after the thread that did.
extern std::atomic<std::size_t> contextsInsideBegin;

// Counts the changes of the record (bumped under its lock, after each).
extern std::atomic<std::uint64_t> beginEndChanges;

// The calling thread's last answer: its current context then, the count of
// changes it was read at, and whether that context had a glBegin open. It
// stands while the thread's current context is the same and nothing changed.
// Only the thread whose current context it is changes that context's glBegin
// (nothing else can make it current or delete it), so a change made
// elsewhere matters only after the context came here through wglMakeCurrent,
// and then its count is seen here.
struct BeginEndAnswer {
    HGLRC context;
    std::uint64_t changes;
    bool open;
};
extern ZYR_CHECKER_THREAD_VARIABLE BeginEndAnswer lastBeginEndAnswer;

// The answer for the current context from the record itself, kept as the
// thread's last answer.
bool lookUpBeginEnd(HGLRC current);

// Whether the calling thread's current context has a glBegin open; asked
// only while contextsInsideBegin is not 0. Inside glBegin/glEnd, as a rule,
// the last answer still stands: the question to WGL and two loads.
inline bool currentContextInsideBegin()
{
    HGLRC const current = wglGetCurrentContext();
    BeginEndAnswer const& last = lastBeginEndAnswer;
    if (last.context == current && last.changes == beginEndChanges.load(std::memory_order_acquire))
        return last.open;
    return lookUpBeginEnd(current);
}

// The current context opens and closes its glBegin.
void noteBegin();
void noteEnd();

// The context is gone, or new: outside glBegin.
void forgetBeginEnd(HGLRC context);

} // namespace ZYR::OGL::internal

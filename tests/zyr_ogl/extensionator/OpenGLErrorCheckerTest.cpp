// The GL error checker: every entry reaches its driver function with its
// arguments (one sweep over the whole interface), and real GL errors on
// llvmpipe come back as exceptions with the caller's file and line.

#include "zyr_ogl/ExceptionOGL.h"
#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/OpenGLErrorChecker.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/extensionator/testing/CheckerSweep.h"
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"

#include "../ogl/ContextTestSupport.h"

#include "zyr_platform/Testing.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ZYR::OGL;
using zyr_test::failureText;
namespace seams = ZYR::platform::testing;
namespace support = ZYR::OGL::testing;

// The sweep relies on these three codes being consecutive: kInvalidEnum + slot % 3 gives one of
// them, for example slot 337 gives 337 % 3 = 1 and so 0x0501.
constexpr unsigned kInvalidEnum = 0x0500;
constexpr unsigned kInvalidValue = 0x0501;
constexpr unsigned kInvalidOperation = 0x0502;

// Tests choose how much is set up: startLibrary() alone, startWithContext() with a current
// context, or startSweep() with recorders in place of driver functions. Calls then go through
// chain_, either directly or by way of invoke().
class OpenGLErrorCheckerTest : public zyr_test::LibraryTest {
protected:
    // The library is up and a context of its own is current.
    void startWithContext()
    {
        startLibrary();
        context_ = std::make_unique<ContextOffscreen>();
        context_->makeCurrent();
        chain_ = OpenGLInterceptor::Instance();
    }

    void TearDown() override
    {
        // The context must go while the library is still up. Left to the member's destructor, it
        // would outlive LibraryTest::TearDown(). In tests that made no context the reset does
        // nothing.
        context_.reset();
        LibraryTest::TearDown();
    }

    // startWithContext(), with every templated entry's driver function
    // replaced by its recorder and every table entry loaded with it.
    std::vector<support::CheckerCase> const& startSweep()
    {
        startWithContext();
        auto const& cases = support::checkerCases();
        // The recorders go in before initialize() runs below, so that the pointers loaded into the
        // table are the recorders and not the driver's own functions.
        for (support::CheckerCase const& c : cases)
            seams::replaceFunction(seams::kAllDevices, c.name, c.recorder);
        // Fetched only now because Instance() answers for the calling thread's current context;
        // without one it would be the manager that supports nothing.
        ExtensionManager* manager = ExtensionManager::Instance();
        for (teExtension token : support::tableTokens())
            EXPECT_TRUE(manager->initialize(token)) << token;
        return cases;
    }

    // Calls one entry through the checker and returns its result widened to 64 bits. Exceptions
    // pass through, so callers wrap it in glFailure() or failureText().
    std::uint64_t invoke(support::CheckerCase const& c, unsigned line)
    {
        // Clears the record first, so a call that stops before the driver leaves slot -1 instead
        // of the slot of the previous case.
        support::lastDriverCall() = support::DriverCall();
        return support::invokeEntry(*chain_, c.slot, __FILE__, line, c.given);
    }

    std::unique_ptr<ContextOffscreen> context_;
    // Not owned. The pointer comes from OpenGLInterceptor::Instance() and has to be fetched again
    // after OpenGLInterceptor::destroy().
    OpenGLInterceptor* chain_ = nullptr;
};

// What a checked call threw as ExceptionOGL: code, text, file and line.
struct GLFailure {
    // Kept apart from the code because a failure can carry code 0: an unbalanced glBegin or glEnd
    // is thrown without any GL error behind it.
    bool thrown = false;
    unsigned code = 0;
    std::string text;
    std::string file;
    int line = 0;
};

// Runs f and turns an ExceptionOGL into a value that tests can compare field by field. Other
// exception types are not caught and fail the test, and a call that does not throw gives the
// default GLFailure with thrown false.
template <class F>
GLFailure glFailure(F&& f)
{
    GLFailure failure;
    try {
        f();
    } catch (ExceptionOGL const& e) {
        failure = {true, e.errorNumber(), e.text(), e.file(), e.line()};
    }
    return failure;
}

// The code must be one GLU has a text for, since building a std::string from a null pointer is
// undefined. The test that makes gluErrorString return null therefore compares with a literal
// instead.
std::string gluText(unsigned code)
{
    return reinterpret_cast<char const*>(gluErrorString(code));
}

TEST_F(OpenGLErrorCheckerTest, EveryEntryReachesItsDriverFunctionWithItsArgumentsUnchanged)
{
    auto const& cases = startSweep();
    for (support::CheckerCase const& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t const result = invoke(c, 1000 + c.slot);
        support::DriverCall const& call = support::lastDriverCall();
        // The slot shows that the entry reached its own driver function and not a neighbour's.
        // Both checks are fatal because the argument loop below means nothing for a wrong function
        // and reads args only up to the agreed count.
        ASSERT_EQ(static_cast<int>(c.slot), call.slot);
        ASSERT_EQ(c.argCount, call.count);
        for (unsigned i = 0; i < c.argCount; ++i)
            EXPECT_EQ(c.expected[i], call.args[i]) << "argument " << i;
        EXPECT_EQ(c.result, result);
    }
    // Every entry but the three written by hand and the two refused ones.
    EXPECT_EQ(1821u, cases.size());
}

// Over every templated entry: the one error read after the driver's call is
// thrown with the caller's file and line; between glBegin and glEnd nothing is
// read and the driver's result comes back, the pending error surfacing at
// glEnd.
TEST_F(OpenGLErrorCheckerTest, EveryEntryReadsOneErrorAfterItsCallAndNoneBetweenBeginAndEnd)
{
    auto const& cases = startSweep();
    for (support::CheckerCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // Varies the code from slot to slot, so a checker that always reported the same one would
        // fail: slot 336 expects 0x0500, slot 337 expects 0x0501 and slot 338 expects 0x0502.
        unsigned const code = kInvalidEnum + c.slot % 3;
        // The second code is there to be left over: a checker that drained all errors would leave
        // nothing for the direct glGetError at the end of the case. That read also empties the
        // queue again, so no error carries over into the next case.
        seams::queueGLErrors({code, kInvalidValue});
        GLFailure const failure = glFailure([&] { invoke(c, 2000 + c.slot); });
        EXPECT_EQ(static_cast<int>(c.slot), support::lastDriverCall().slot);
        ASSERT_TRUE(failure.thrown);
        EXPECT_EQ(code, failure.code);
        EXPECT_EQ(gluText(code), failure.text);
        EXPECT_EQ(__FILE__, failure.file);
        EXPECT_EQ(static_cast<int>(2000 + c.slot), failure.line);
        // Only one code was read: the second is still pending.
        EXPECT_EQ(kInvalidValue, ::glGetError());
    }

    // This glBegin stays open for the whole loop. The templated entries end in recorders, so the
    // loop itself sends no real GL commands.
    chain_->cgmBegin(__FILE__, __LINE__, GL_POINTS);
    // Reset after cgmBegin, so that the zero expected below counts only what the loop's entries
    // do.
    seams::resetCallCounts();
    // Queued once for all cases: since no entry in the loop may read it, it is still pending when
    // cgmEnd asks.
    seams::queueGLErrors({kInvalidOperation});
    for (support::CheckerCase const& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t result = 0;
        EXPECT_NO_THROW(result = invoke(c, c.slot));
        EXPECT_EQ(static_cast<int>(c.slot), support::lastDriverCall().slot);
        EXPECT_EQ(c.result, result);
    }
    EXPECT_EQ(0u, seams::callCount("glGetError"));
    int const line = __LINE__ + 1;
    GLFailure const end = glFailure([&] { chain_->cgmEnd(__FILE__, line); });
    EXPECT_EQ(kInvalidOperation, end.code);
    EXPECT_EQ(line, end.line);
}

// Over every table entry: without a manager for the current context, or with
// the one whose table is empty, the driver is never reached and no error read.
TEST_F(OpenGLErrorCheckerTest, NoTableEntryIsCalledWithoutItsContextsFunction)
{
    auto const& cases = startSweep();
    std::vector<support::CheckerCase> tableCases;
    // Entries from slot 336 on are called through the context's table. Of the 1821 templated
    // entries 1488 lie there, and the other 333 have lower slots.
    for (support::CheckerCase const& c : cases)
        if (c.slot >= 336)
            tableCases.push_back(c);
    EXPECT_EQ(1488u, tableCases.size());

    // First case: no context is current, so the manager that supports nothing answers and the
    // message names the missing function.
    wglMakeCurrent(nullptr, nullptr);
    // Reset once for both loops; the single count at the end covers the calls without a context
    // and those under the host's context.
    seams::resetCallCounts();
    for (support::CheckerCase const& c : tableCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(c.name) + " has no entry point for the calling thread's current context",
                  failureText([&] { invoke(c, c.slot); }));
        EXPECT_EQ(-1, support::lastDriverCall().slot);
    }

    // Second case: a context is current, but the library did not create it. The lookup of its
    // manager fails before any function is considered, so the message is the same for every entry.
    zyr_test::HostContext host;
    for (support::CheckerCase const& c : tableCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ("currentContext either not created with ZYR::OGL", failureText([&] { invoke(c, c.slot); }));
        EXPECT_EQ(-1, support::lastDriverCall().slot);
    }
    EXPECT_EQ(0u, seams::callCount("glGetError"));
}

TEST_F(OpenGLErrorCheckerTest, AGLErrorThrowsWithTheCallersFileAndLine)
{
    startWithContext();
    // Names the line of the cgmTexImage2D call, two lines down. The same constant is passed in and
    // compared, so the two cannot drift apart.
    int const line = __LINE__ + 2;
    GLFailure const failure = glFailure([&] {
        // Nothing is queued here: 0x1234 is no texture target, so the error comes from the GL
        // implementation itself.
        chain_->cgmTexImage2D(__FILE__, line, 0x1234, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    });
    EXPECT_TRUE(failure.thrown);
    EXPECT_EQ(kInvalidEnum, failure.code);
    EXPECT_EQ(gluText(kInvalidEnum), failure.text);
    EXPECT_EQ(__FILE__, failure.file);
    EXPECT_EQ(line, failure.line);
    // The error was read: the next call is clean.
    EXPECT_NO_THROW(chain_->cgmFlush(__FILE__, __LINE__));
}

TEST_F(OpenGLErrorCheckerTest, ResultsComeBackUnchanged)
{
    startWithContext();
    unsigned const list = chain_->cgmGenLists(__FILE__, __LINE__, 1);
    EXPECT_NE(0u, list);
    // glGenLists creates empty lists at once, so the name already counts as a list, unlike the
    // buffer name further down.
    EXPECT_EQ(GL_TRUE, chain_->cgmIsList(__FILE__, __LINE__, list));
    // Compares the two pointers, not the characters: the checker has to hand back the driver's own
    // string.
    EXPECT_EQ(glGetString(GL_VERSION), chain_->cgmGetString(__FILE__, __LINE__, GL_VERSION));
    unsigned buffer = 0;
    chain_->cgmGenBuffers(__FILE__, __LINE__, 1, &buffer);
    EXPECT_NE(0u, buffer);
    // A generated buffer name becomes a buffer object only when it is first bound, so the same
    // query answers GL_FALSE here and GL_TRUE after cgmBindBuffer.
    EXPECT_EQ(GL_FALSE, chain_->cgmIsBuffer(__FILE__, __LINE__, buffer));
    chain_->cgmBindBuffer(__FILE__, __LINE__, 0x8892, buffer);
    EXPECT_EQ(GL_TRUE, chain_->cgmIsBuffer(__FILE__, __LINE__, buffer));
    void* mapped = nullptr;
    // Gives the buffer a 16-byte store before it is mapped. The null pointer means that no data is
    // copied, so the contents are undefined.
    chain_->cgmBufferData(__FILE__, __LINE__, 0x8892, 16, nullptr, 0x88E4);
    mapped = chain_->cgmMapBuffer(__FILE__, __LINE__, 0x8892, 0x88B9);
    EXPECT_NE(nullptr, mapped);
    EXPECT_EQ(GL_TRUE, chain_->cgmUnmapBuffer(__FILE__, __LINE__, 0x8892));
}

TEST_F(OpenGLErrorCheckerTest, ErrorsInsideBeginEndSurfaceAtEnd)
{
    startWithContext();
    chain_->cgmBegin(__FILE__, __LINE__, GL_TRIANGLES);
    seams::resetCallCounts();
    // Not allowed between glBegin and glEnd: GL records an error, nobody asks.
    EXPECT_NO_THROW(chain_->cgmBindTexture(__FILE__, __LINE__, GL_TEXTURE_2D, 0));
    EXPECT_NO_THROW(chain_->cgmColor4f(__FILE__, __LINE__, 1.f, 0.f, 0.f, 1.f));
    // Reached through the table, while the two calls above are direct OpenGL 1.1 calls: both kinds
    // must leave the error unread.
    EXPECT_NO_THROW(chain_->cgmActiveTexture(__FILE__, __LINE__, 0x84C0));
    EXPECT_EQ(0u, seams::callCount("glGetError"));
    int const line = __LINE__ + 1;
    // This glEnd is balanced, so the code it throws is not its own but the one GL recorded for the
    // calls made since glBegin.
    GLFailure const failure = glFailure([&] { chain_->cgmEnd(__FILE__, line); });
    EXPECT_TRUE(failure.thrown);
    EXPECT_EQ(kInvalidOperation, failure.code);
    EXPECT_EQ(line, failure.line);
    // The flag is clear again: a following error is reported at once.
    EXPECT_TRUE(glFailure([&] { chain_->cgmEnable(__FILE__, __LINE__, 0x1234); }).thrown);
}

TEST_F(OpenGLErrorCheckerTest, UnbalancedBeginAndEndAreRefused)
{
    startWithContext();
    seams::resetCallCounts();
    // No glBegin is open, so the checker refuses the call itself: the driver's glEnd is not
    // reached, and the code is 0 because GL reported nothing.
    GLFailure const end = glFailure([&] { chain_->cgmEnd(__FILE__, __LINE__); });
    EXPECT_TRUE(end.thrown);
    EXPECT_EQ("Unbalanced glEnd()!", end.text);
    EXPECT_EQ(0u, end.code);
    EXPECT_EQ(0u, seams::callCount("glEnd"));

    chain_->cgmBegin(__FILE__, __LINE__, GL_POINTS);
    // The refused call must not reach the driver or change the open state, hence the glBegin count
    // of 1 and the balanced glEnd that follows.
    GLFailure const begin = glFailure([&] { chain_->cgmBegin(__FILE__, __LINE__, GL_POINTS); });
    EXPECT_TRUE(begin.thrown);
    EXPECT_EQ("Unbalanced glBegin()!", begin.text);
    EXPECT_EQ(0u, begin.code);
    EXPECT_EQ(1u, seams::callCount("glBegin"));
    // The first glBegin still counts: its glEnd is balanced.
    EXPECT_NO_THROW(chain_->cgmEnd(__FILE__, __LINE__));
    EXPECT_EQ(1u, seams::callCount("glEnd"));
}

// The glBegin is the context's, not the checker's: a checker made after a
// destroy() knows it is open, and checks again after its glEnd.
TEST_F(OpenGLErrorCheckerTest, ACheckerMadeAfterDestroyKeepsTheContextsGlBegin)
{
    startWithContext();
    chain_->cgmBegin(__FILE__, __LINE__, GL_POINTS);
    OpenGLInterceptor::destroy();
    // The old pointer predates destroy(), so it is replaced before the next call.
    chain_ = OpenGLInterceptor::Instance();
    EXPECT_EQ("Unbalanced glBegin()!", glFailure([&] { chain_->cgmBegin(__FILE__, __LINE__, GL_POINTS); }).text);
    EXPECT_FALSE(glFailure([&] { chain_->cgmEnd(__FILE__, __LINE__); }).thrown);
    EXPECT_EQ(kInvalidEnum, glFailure([&] { chain_->cgmEnable(__FILE__, __LINE__, 0x1234); }).code);
}

// glBegin/glEnd belong to the thread's current context: a glBegin open on
// one thread neither keeps another thread's errors unread nor makes its own
// glBegin unbalanced.
TEST_F(OpenGLErrorCheckerTest, ABeginOnOneThreadLeavesOtherThreadsChecked)
{
    startWithContext();
    // Created on this thread but made current only on the helper threads, so context_ stays
    // current here.
    ContextOffscreen other;
    // Runs one call on a fresh thread with the other context current and returns what it threw.
    // The open or closed state of glBegin lasts from one use to the next because it belongs to the
    // context, not to the short-lived thread.
    auto const onOtherThread = [&](auto call) {
        GLFailure failure;
        std::thread thread([&] {
            other.makeCurrent();
            failure = glFailure(call);
            // A context can be current on only one thread at a time, so it is released before this
            // thread ends and the next one can take it.
            wglMakeCurrent(nullptr, nullptr);
        });
        // The thread writes failure by reference, so it has to finish before the value is
        // returned.
        thread.join();
        return failure;
    };
    chain_->cgmBegin(__FILE__, __LINE__, GL_POINTS);
    EXPECT_EQ(kInvalidEnum, onOtherThread([&] { chain_->cgmEnable(__FILE__, __LINE__, 0x1234); }).code);
    EXPECT_FALSE(onOtherThread([&] {
                     chain_->cgmBegin(__FILE__, __LINE__, GL_POINTS);
                     chain_->cgmVertex2f(__FILE__, __LINE__, 0.0f, 0.0f);
                     chain_->cgmEnd(__FILE__, __LINE__);
                 }).thrown);
    // A glEnd on the other thread does not close this thread's glBegin.
    EXPECT_EQ("Unbalanced glEnd()!", onOtherThread([&] { chain_->cgmEnd(__FILE__, __LINE__); }).text);
    // Still refused as a second glBegin, which shows that the other thread's complete pair and its
    // stray glEnd left this context's state alone.
    EXPECT_EQ("Unbalanced glBegin()!", glFailure([&] { chain_->cgmBegin(__FILE__, __LINE__, GL_POINTS); }).text);
    EXPECT_NO_THROW(chain_->cgmEnd(__FILE__, __LINE__));
}

TEST_F(OpenGLErrorCheckerTest, GetErrorReturnsTheFirstPendingErrorAndThrowsASecond)
{
    startWithContext();
    EXPECT_EQ(0u, chain_->cgmGetError(__FILE__, __LINE__));
    seams::queueGLErrors({kInvalidValue});
    EXPECT_EQ(kInvalidValue, chain_->cgmGetError(__FILE__, __LINE__));
    seams::queueGLErrors({kInvalidEnum, kInvalidValue});
    // The call reads the first code as its result and then checks for another. With 0x0500 and
    // 0x0501 queued it throws 0x0501, and the caller never receives 0x0500. With one code queued,
    // as above, the check finds nothing and the code is returned.
    GLFailure const second = glFailure([&] { chain_->cgmGetError(__FILE__, __LINE__); });
    EXPECT_TRUE(second.thrown);
    EXPECT_EQ(kInvalidValue, second.code);

    // Between glBegin and glEnd only the first is read; glEnd reads the other.
    chain_->cgmBegin(__FILE__, __LINE__, GL_POINTS);
    seams::queueGLErrors({kInvalidEnum, kInvalidValue});
    EXPECT_EQ(kInvalidEnum, chain_->cgmGetError(__FILE__, __LINE__));
    EXPECT_EQ(kInvalidValue, glFailure([&] { chain_->cgmEnd(__FILE__, __LINE__); }).code);
}

TEST_F(OpenGLErrorCheckerTest, EachCallReadsOneError)
{
    startWithContext();
    seams::queueGLErrors({kInvalidEnum, kInvalidValue});
    // Two queued errors take two calls to report, in the order they were queued; the third call
    // finds none.
    EXPECT_EQ(kInvalidEnum, glFailure([&] { chain_->cgmFlush(__FILE__, __LINE__); }).code);
    EXPECT_EQ(kInvalidValue, glFailure([&] { chain_->cgmFlush(__FILE__, __LINE__); }).code);
    EXPECT_FALSE(glFailure([&] { chain_->cgmFlush(__FILE__, __LINE__); }).thrown);
}

// Stands in for gluErrorString and has no text for any code, which forces the checker to make up
// its own.
GLubyte const* noErrorText(GLenum)
{
    return nullptr;
}

TEST_F(OpenGLErrorCheckerTest, ACodeWithoutGluTextGetsATextNamingIt)
{
    startWithContext();
    seams::replaceFunction(seams::kAllDevices, "gluErrorString", reinterpret_cast<void*>(&noErrorText));
    seams::queueGLErrors({0x0507});
    GLFailure const failure = glFailure([&] { chain_->cgmFlush(__FILE__, __LINE__); });
    EXPECT_TRUE(failure.thrown);
    EXPECT_EQ(0x0507u, failure.code);
    EXPECT_EQ("Unknown GL error 0x0507", failure.text);
}

TEST_F(OpenGLErrorCheckerTest, AFunctionNotLoadedIsNeverCalled)
{
    // Hidden before the context starts, so the function is already missing when the table is
    // filled.
    seams::hideFunction(0, "glActiveTexture");
    startWithContext();
    int const line = __LINE__ + 1;
    auto const call = [&] { chain_->cgmActiveTexture(__FILE__, line, 0x84C0); };
    // glFailure() does not fit here: a missing entry point is reported as an InternalException,
    // not as an ExceptionOGL with a GL code.
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (ZYR::InternalException const& e) {
        EXPECT_STREQ("glActiveTexture has no entry point for the calling thread's current context", e.text());
        EXPECT_STREQ(__FILE__, e.file());
        EXPECT_EQ(line, e.line());
    }
    // Without a current context the manager that supports nothing answers.
    wglMakeCurrent(nullptr, nullptr);
    // glBlendColor was not hidden, so this refusal comes from the missing context alone.
    EXPECT_EQ("glBlendColor has no entry point for the calling thread's current context",
              failureText([&] { chain_->cgmBlendColor(__FILE__, __LINE__, 0.f, 0.f, 0.f, 0.f); }));
}

TEST_F(OpenGLErrorCheckerTest, AnUnknownCurrentContextStopsTheCallBeforeGL)
{
    startLibrary();
    // Makes current a context that the library did not create; no ContextOffscreen exists in this
    // test.
    zyr_test::HostContext host;
    OpenGLInterceptor* chain = OpenGLInterceptor::Instance();
    seams::resetCallCounts();
    EXPECT_EQ("currentContext either not created with ZYR::OGL",
              failureText([&] { chain->cgmBlendColor(__FILE__, __LINE__, 0.f, 0.f, 0.f, 0.f); }));
    EXPECT_EQ(0u, seams::callCount("glGetError"));
    // OpenGL 1.1 is called directly and asks no manager.
    EXPECT_NO_THROW(chain->cgmFlush(__FILE__, __LINE__));
}

// Global because the stubs below must be plain function pointers, and a lambda that captures
// cannot become one.
bool gDriverCalled = false;

TEST_F(OpenGLErrorCheckerTest, TheTwoEntriesWithoutAFaithfulDriverCallAreRefused)
{
    // The unary plus turns the lambda into a function pointer, which reinterpret_cast can then
    // convert to void*. Both stubs only set the flag, so a single check at the end shows that
    // neither was reached.
    seams::replaceFunction(seams::kAllDevices, "glTransformFeedbackVaryings",
                           reinterpret_cast<void*>(+[](GLuint, GLsizei, GLchar const* const*, GLenum) {
                               gDriverCalled = true;
                           }));
    seams::replaceFunction(seams::kAllDevices, "glGetTransformFeedbackVarying",
                           reinterpret_cast<void*>(+[](GLuint, GLuint, GLsizei, GLsizei*, GLsizei*, GLenum*, GLchar*) {
                               gDriverCalled = true;
                           }));
    startWithContext();
    int locations[1] = {0};
    int location = 0;
    EXPECT_EQ("glTransformFeedbackVaryings is refused: the interface passes integer locations where the driver's "
              "function reads varying names",
              failureText([&] { chain_->cgmTransformFeedbackVaryings(__FILE__, __LINE__, 1, 1, locations, 0x8C8C); }));
    EXPECT_EQ("glGetTransformFeedbackVarying is refused: the interface passes three parameters where the driver's "
              "function takes seven",
              failureText([&] { chain_->cgmGetTransformFeedbackVarying(__FILE__, __LINE__, 1, 0, &location); }));
    EXPECT_FALSE(gDriverCalled);
}

// Starts at -1, which is no device index, so the 0 expected first can only have been written by a
// stub.
int gDevice = -1;

TEST_F(OpenGLErrorCheckerTest, EachCallReachesTheTableOfTheCurrentContextsDevice)
{
    std::vector<seams::DisplayDevice> devices = {
        seams::makeDisplayDevice(0, 0, 0, 0, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE),
        seams::makeDisplayDevice(1, 0, 1920, 0)};
    // The device list and the stub for each device are set before startLibrary(), so the library
    // starts up with both already in place.
    seams::setDisplayDevices(devices);
    seams::replaceFunction(0, "glBlendColor", reinterpret_cast<void*>(+[](GLfloat, GLfloat, GLfloat, GLfloat) {
                               gDevice = 0;
                           }));
    seams::replaceFunction(1, "glBlendColor", reinterpret_cast<void*>(+[](GLfloat, GLfloat, GLfloat, GLfloat) {
                               gDevice = 1;
                           }));
    startLibrary();
    DISPLAY_DEVICEA second = {};
    // Fills in the description of device 1, which then ties onSecond to that device; onFirst is
    // made without one and lands on device 0.
    Context::displayDevice(1, second);
    ContextOffscreen onFirst;
    ContextOffscreen onSecond(second);
    OpenGLInterceptor* chain = OpenGLInterceptor::Instance();
    onFirst.makeCurrent();
    chain->cgmBlendColor(__FILE__, __LINE__, 0.f, 0.f, 0.f, 0.f);
    EXPECT_EQ(0, gDevice);
    // Only the current context changes. The same chain pointer must now find the other device's
    // function, so the table is looked up per call and not kept from the first one.
    onSecond.makeCurrent();
    chain->cgmBlendColor(__FILE__, __LINE__, 0.f, 0.f, 0.f, 0.f);
    EXPECT_EQ(1, gDevice);
    // Both contexts are locals destroyed at the end of this body, before TearDown(), so the
    // current one is released first.
    wglMakeCurrent(nullptr, nullptr);
}

} // namespace

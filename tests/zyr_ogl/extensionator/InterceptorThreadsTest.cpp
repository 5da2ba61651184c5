// The interceptor chain serves every thread at once: the error checker's
// glBegin/glEnd state is each context's own, and a pushed tracer or recorder
// writes every thread's lines whole. These cases also run under
// ThreadSanitizer.

#include "zyr_ogl/ExceptionOGL.h"
#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/extensionator/OpenGLRekorder.h"
#include "zyr_ogl/extensionator/OpenGLTracer.h"
#include "zyr_ogl/extensionator/windows/wglInterceptor.h"
#include "zyr_ogl/extensionator/windows/wglRekorder.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"

#include "zyr_core/Exception.h"

#include "zyr_platform/Testing.h"

#include "../FailureText.h"
#include "../ThreadsTestSupport.h"
#include "../ogl/ContextTestSupport.h"
#include "WglForwardingDecorator.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ZYR::OGL;
namespace seams = ZYR::platform::testing;

constexpr int kThreads = 12;

// The GL error code of the ExceptionOGL that call throws; 0 for none.
template <class Call>
unsigned glErrorOf(Call&& call)
{
    try {
        call();
    } catch (ExceptionOGL const& e) {
        return e.errorNumber();
    }
    return 0;
}

class InterceptorThreadsTest : public zyr_test::LibraryTest {
protected:
    // Runs work(thread) on kThreads threads that start together and counts
    // what escapes it.
    void onEveryThread(std::function<void(int)> const& work)
    {
        zyr_test::onEveryThread(kThreads, work, [this](std::string const&) { ++escaped_; });
        EXPECT_EQ(0, escaped_.load());
    }

    // The file name each thread passes, so that a line says whose it is.
    static std::string fileOf(int thread) { return "thread" + std::to_string(thread) + ".cpp"; }

    // The text's lines of each thread in their order, found by `owner`
    // (which gives the thread and the line number a line carries, or false).
    // Every thread's lines must come in the order it made its calls.
    template <class Owner>
    static void expectInCallOrder(std::vector<std::string> const& lines, Owner owner)
    {
        std::map<int, unsigned> next;
        for (std::string const& line : lines) {
            int thread = 0;
            unsigned number = 0;
            if (!owner(line, thread, number))
                continue;
            EXPECT_EQ(next[thread], number) << line;
            next[thread] = number + 1;
        }
    }

private:
    std::atomic<int> escaped_{0};
};

// Each thread draws on its own context through the chain while the others
// are between their own glBegin and glEnd: no glBegin is taken for
// unbalanced, and each thread's GL errors reach that thread, inside
// glBegin/glEnd (at its glEnd) and outside (at once).
TEST_F(InterceptorThreadsTest, EachThreadsGlBeginAndErrorsAreItsOwn)
{
    startLibrary();
    OpenGLInterceptor* const gl = OpenGLInterceptor::Instance();
    constexpr int kRounds = 8;
    constexpr int kVertices = 64;
    std::mutex creation;
    std::atomic<int> drawing{0};
    std::atomic<int> unbalanced{0}, unreported{0}, wrongCode{0};
    auto const expectError = [&](unsigned code, auto call) {
        try {
            call();
            ++unreported;
        } catch (ExceptionOGL const& e) {
            if (e.errorNumber() == 0)
                ++unbalanced;
            else if (e.errorNumber() != code)
                ++wrongCode;
        }
    };
    onEveryThread([&](int) {
        std::unique_ptr<ContextOffscreen> context;
        {
            std::lock_guard<std::mutex> lock(creation);
            context = std::make_unique<ContextOffscreen>();
        }
        context->makeCurrent();
        // All draw at once, not one after another as their contexts came.
        drawing.fetch_add(1);
        while (drawing.load() < kThreads)
            std::this_thread::yield();
        for (int round = 0; round < kRounds; ++round) {
            try {
                gl->cgmBegin(__FILE__, __LINE__, GL_TRIANGLES);
                for (int v = 0; v < kVertices; ++v)
                    gl->cgmVertex2f(__FILE__, __LINE__, v * 0.01f, round * 0.1f);
                gl->cgmEnd(__FILE__, __LINE__);
            } catch (ExceptionOGL const& e) {
                ++(e.errorNumber() == 0 ? unbalanced : wrongCode);
            }
            // Not allowed between glBegin and glEnd: glEnd reports it.
            expectError(GL_INVALID_OPERATION, [&] {
                gl->cgmBegin(__FILE__, __LINE__, GL_POINTS);
                gl->cgmBindTexture(__FILE__, __LINE__, GL_TEXTURE_2D, 0);
                gl->cgmEnd(__FILE__, __LINE__);
            });
            expectError(GL_INVALID_ENUM, [&] { gl->cgmEnable(__FILE__, __LINE__, 0x1234); });
        }
        gl->cgmFinish(__FILE__, __LINE__);
        wglMakeCurrent(nullptr, nullptr);
        std::lock_guard<std::mutex> lock(creation);
        context.reset();
    });
    EXPECT_EQ(0, unbalanced.load());
    EXPECT_EQ(0, unreported.load());
    EXPECT_EQ(0, wrongCode.load());
}

// A terminate refused while a context is alive leaves the chain as it was:
// a thread drawing on that context through it meanwhile keeps its checker,
// its glBegin/glEnd and its errors.
TEST_F(InterceptorThreadsTest, AThreadDrawsOnThroughARefusedTerminate)
{
    startLibrary();
    ContextOffscreen context;
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::atomic<int> wrong{0};
    OpenGLInterceptor* const checker = OpenGLInterceptor::Instance();
    std::thread drawing([&] {
        context.makeCurrent();
        while (!stop.load()) {
            wrong += OpenGLInterceptor::Instance() != checker;
            // As a client calls: the chain's top read anew for every call.
            try {
                OpenGLInterceptor::Instance()->cgmBegin(__FILE__, __LINE__, GL_TRIANGLES);
                OpenGLInterceptor::Instance()->cgmVertex2f(__FILE__, __LINE__, 0.f, 0.f);
                OpenGLInterceptor::Instance()->cgmEnd(__FILE__, __LINE__);
            } catch (...) {
                ++wrong;
            }
            try {
                OpenGLInterceptor::Instance()->cgmEnable(__FILE__, __LINE__, 0x1234);
                ++wrong;
            } catch (ExceptionOGL const& e) {
                wrong += e.errorNumber() != GL_INVALID_ENUM;
            }
            ++rounds;
        }
        wglMakeCurrent(nullptr, nullptr);
    });
    std::string const refusal = "Every context the library made must be destroyed before terminate; still alive: 1";
    while (rounds.load() == 0)
        std::this_thread::yield();
    int refused = 0;
    for (int i = 0; i < 200; ++i) {
        try {
            Library::terminate();
        } catch (ZYR::InternalException const& e) {
            refused += e.text() == refusal;
        }
    }
    int const drawnMeanwhile = rounds.load();
    stop = true;
    drawing.join();
    EXPECT_EQ(200, refused);
    EXPECT_GT(rounds.load(), drawnMeanwhile);
    EXPECT_EQ(0, wrong.load());
    EXPECT_TRUE(Library::isInitialized());
}

// glBegin/glEnd belong to the context, as GL keeps them, whatever happens
// inside a glBegin: the chain made again (by destroy() or a terminate,
// refused or not), the context deleted (by the library or the host) and its
// handle value given to a new one, another context made current. Each case
// runs on one thread, and on two: the drawing thread and another one that
// makes, deletes and shuts down. After it, the context the drawing thread then
// has current reports an invalid call and takes a balanced glBegin/glEnd, and
// no glBegin is left open anywhere (a checked call asks WGL nothing).
TEST_F(InterceptorThreadsTest, AGlBeginBelongsToTheContextItWasMadeOn)
{
    auto const chain = [] { return OpenGLInterceptor::Instance(); };
    auto const begin = [&] { chain()->cgmBegin(__FILE__, __LINE__, GL_TRIANGLES); };
    auto const end = [&] { EXPECT_NO_THROW(chain()->cgmEnd(__FILE__, __LINE__)); };
    auto const release = [] { wglMakeCurrent(nullptr, nullptr); };
    std::string const refusal = "Every context the library made must be destroyed before terminate; still alive: 2";

    // What a case works with. Contexts are made and destroyed on `other`
    // (a hidden window goes on the thread that made it).
    struct Scene {
        Scene(bool two, zyr_test::Worker& drawing, zyr_test::Worker& another)
            : twoThreads(two), drawer(drawing), other(another)
        {
        }
        bool twoThreads;
        zyr_test::Worker& drawer;
        zyr_test::Worker& other;
        std::unique_ptr<ContextOffscreen> a, b;
        std::unique_ptr<zyr_test::HostContext> host;
        HGLRC fresh = nullptr;  // a host context made with a reused handle value
        // Before `other` may delete or take the context current on the drawer.
        void handOver(std::function<void()> const& release)
        {
            if (twoThreads)
                drawer.run(release);
        }
    };
    struct Case {
        char const* title;
        bool library;  // library contexts a and b are made
        std::function<void(Scene&)> steps;  // leaves the context to check current on the drawer
    };
    std::vector<Case> const cases = {
        {"the chain destroyed", true,
         [&](Scene& s) {
             s.drawer.run([&] { s.a->makeCurrent(); begin(); });
             s.other.run([] { OpenGLInterceptor::destroy(); });
             s.drawer.run(end);
         }},
        {"a refused terminate", true,
         [&](Scene& s) {
             s.drawer.run([&] { s.a->makeCurrent(); begin(); });
             s.other.run([&] { EXPECT_EQ(refusal, zyr_test::failureText([] { Library::terminate(); })); });
             s.drawer.run(end);
         }},
        {"an accepted terminate", false,
         [&](Scene& s) {
             s.drawer.run([&] { s.host->makeCurrent(); begin(); });
             s.other.run([] { EXPECT_EQ("<no exception>", zyr_test::failureText([] { Library::terminate(); })); });
             s.drawer.run(end);
         }},
        {"the library's context destroyed", true,
         [&](Scene& s) {
             s.drawer.run([&] { s.a->makeCurrent(); begin(); });
             s.handOver(release);
             s.other.run([&] {
                 HGLRC const gone = s.a->renderContext();
                 s.a.reset();
                 s.a = std::make_unique<ContextOffscreen>();
                 EXPECT_EQ(gone, s.a->renderContext());
             });
             s.drawer.run([&] { s.a->makeCurrent(); });
         }},
        {"the host's context deleted through the WGL chain", false,
         [&](Scene& s) {
             s.drawer.run([&] { s.host->makeCurrent(); begin(); });
             s.handOver(release);
             s.other.run([&] {
                 HGLRC const gone = s.host->rc();
                 EXPECT_TRUE(wglInterceptor::Instance()->wcgmDeleteContext(__FILE__, __LINE__, gone));
                 s.host->forgetDeletedContext();
                 s.fresh = wglCreateContext(s.host->dc());
                 EXPECT_EQ(gone, s.fresh);
             });
             s.drawer.run([&] { wglMakeCurrent(s.host->dc(), s.fresh); });
         }},
        {"the host's context deleted behind the library's back, its handle made again through the WGL chain", false,
         [&](Scene& s) {
             s.drawer.run([&] { s.host->makeCurrent(); begin(); });
             s.handOver(release);
             s.other.run([&] {
                 HGLRC const gone = s.host->rc();
                 s.host->deleteContext();
                 s.fresh = wglInterceptor::Instance()->wcgmCreateContext(__FILE__, __LINE__, s.host->dc());
                 EXPECT_EQ(gone, s.fresh);
             });
             s.drawer.run([&] { wglMakeCurrent(s.host->dc(), s.fresh); });
         }},
        {"another context made current", true,
         [&](Scene& s) {
             s.drawer.run([&] {
                 s.a->makeCurrent();
                 begin();
                 // As a host switches: the checker is not told.
                 wglMakeCurrent(s.b->deviceContext(), s.b->renderContext());
                 EXPECT_THROW(chain()->cgmEnable(__FILE__, __LINE__, 0x1234), ExceptionOGL);
                 begin();
                 end();
             });
             // a's glBegin follows it to whichever thread makes it current.
             s.handOver(release);
             s.other.run([&] {
                 s.a->makeCurrent();
                 end();
                 wglMakeCurrent(nullptr, nullptr);
             });
             s.drawer.run([&] { s.a->makeCurrent(); });
         }},
    };

    for (bool const twoThreads : {false, true}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.title) + (twoThreads ? ", on two threads" : ", on one thread"));
            seams::reuseHandles(true);
            startLibrary();
            zyr_test::Worker drawer;
            std::unique_ptr<zyr_test::Worker> second = twoThreads ? std::make_unique<zyr_test::Worker>() : nullptr;
            Scene scene(twoThreads, drawer, twoThreads ? *second : drawer);
            scene.other.run([&] {
                if (c.library) {
                    scene.a = std::make_unique<ContextOffscreen>();
                    scene.b = std::make_unique<ContextOffscreen>();
                } else {
                    scene.host = std::make_unique<zyr_test::HostContext>(0, 0, false);
                }
            });
            c.steps(scene);
            drawer.run([&] {
                EXPECT_EQ(GL_INVALID_ENUM, glErrorOf([&] { chain()->cgmEnable(__FILE__, __LINE__, 0x1234); }));
                EXPECT_NO_THROW({
                    begin();
                    chain()->cgmVertex2f(__FILE__, __LINE__, 0.f, 0.f);
                    chain()->cgmEnd(__FILE__, __LINE__);
                });
                seams::resetCallCounts();
                EXPECT_EQ(0u, chain()->cgmGetError(__FILE__, __LINE__));
                EXPECT_EQ(0u, seams::callCount("wglGetCurrentContext"));
                wglMakeCurrent(nullptr, nullptr);
            });
            scene.other.run([&] {
                scene.a.reset();
                scene.b.reset();
                if (scene.fresh != nullptr)
                    wglDeleteContext(scene.fresh);
                scene.host.reset();
            });
            if (Library::isInitialized())
                Library::terminate();
            OpenGLInterceptor::destroy();
            wglInterceptor::destroy();
        }
    }
}

// Twelve threads, 300 calls each, through one pushed tracer: every line
// arrives whole, and each thread's in the order of its calls.
TEST_F(InterceptorThreadsTest, OnePushedTracerWritesEveryThreadsLinesWhole)
{
    startLibrary();
    std::ostringstream trace;
    OpenGLTracer tracer(trace);
    OpenGLInterceptor::Instance()->addInterceptor(&tracer);
    constexpr unsigned kCalls = 300;
    onEveryThread([&](int t) {
        OpenGLInterceptor* const gl = OpenGLInterceptor::Instance();
        std::string const file = fileOf(t);
        for (unsigned i = 0; i < kCalls; ++i) {
            if (i % 2 == 0)
                gl->cgmBindTexture(file.c_str(), i, GL_TEXTURE_2D, static_cast<unsigned>(t));
            else
                gl->cgmColor4f(file.c_str(), i, 0.25f, 0.5f, 1.0f, 0.0f);
        }
    });
    OpenGLInterceptor::Instance()->popInterceptor();

    std::vector<std::string> lines;
    std::istringstream in(trace.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(kThreads * kCalls, lines.size());
    EXPECT_EQ('\n', trace.str().back());
    std::regex const form(R"(thread(\d+)\.cpp:(\d+): (.*))");
    int whole = 0;
    expectInCallOrder(lines, [&](std::string const& line, int& thread, unsigned& number) {
        std::smatch match;
        if (!std::regex_match(line, match, form))
            return false;
        thread = std::stoi(match[1]);
        number = static_cast<unsigned>(std::stoul(match[2]));
        std::string const call = number % 2 == 0
                                     ? "glBindTexture(GL_TEXTURE_2D, " + std::to_string(thread) + ")"
                                     : "glColor4f(makeFloat(1048576000) /* 0.25 */, makeFloat(1056964608) /* 0.5 */, "
                                       "makeFloat(1065353216) /* 1 */, makeFloat(0) /* 0 */)";
        whole += match[3] == call;
        return true;
    });
    EXPECT_EQ(static_cast<int>(kThreads * kCalls), whole);
}

// The same through a pushed GL recorder and a WGL recorder that write into
// one text, as a recording does: every statement and block arrives whole,
// and each block's offset names the record its own call wrote, the records
// lying back to back as the offsets say.
TEST_F(InterceptorThreadsTest, RecordersWriteEveryThreadsStatementsWholeWithTheirRecords)
{
    startLibrary();
    std::ostringstream text;
    std::ostringstream binary;
    wglRekorder wglRecorder(text, binary, HDC(nullptr), nullptr, true);
    wglInterceptor::Instance()->addInterceptor(&wglRecorder);
    OpenGLRekorder recorder(text, binary, nullptr, true);
    OpenGLInterceptor::Instance()->addInterceptor(&recorder);
    constexpr unsigned kCalls = 240;
    // The matrix of a thread's call: its thread and call number in every value.
    auto const matrixOf = [](int t, unsigned i) {
        std::vector<float> m(16);
        for (int k = 0; k < 16; ++k)
            m[k] = static_cast<float>(t * 100000 + i * 16 + k);
        return m;
    };
    onEveryThread([&](int t) {
        OpenGLInterceptor* const gl = OpenGLInterceptor::Instance();
        std::string const file = fileOf(t);
        for (unsigned i = 0; i < kCalls; ++i) {
            switch (i % 4) {
            case 0:
                gl->cgmLoadMatrixf(file.c_str(), i, matrixOf(t, i).data());
                break;
            case 1:
                gl->cgmBindTexture(file.c_str(), i, GL_TEXTURE_2D, static_cast<unsigned>(t));
                break;
            case 2:
                wglInterceptor::Instance()->wcgmGetCurrentContext(file.c_str(), i);
                break;
            default:
                gl->cgmLoadIdentity(file.c_str(), i);
                break;
            }
        }
    });
    OpenGLInterceptor::Instance()->popInterceptor();
    wglInterceptor::Instance()->popInterceptor();

    // Statements: a block from "{" to its "}" line, any other one line.
    std::string const all = text.str();
    std::vector<std::string> statements;
    for (std::size_t at = 0; at < all.size();) {
        bool const block = all.compare(at, 2, "{\n") == 0;
        std::size_t const last = block ? all.find("\n}\n", at) : all.find('\n', at);
        ASSERT_NE(std::string::npos, last) << all.substr(at);
        std::size_t const end = last + (block ? 3 : 1);
        statements.push_back(all.substr(at, end - at));
        at = end;
    }
    ASSERT_EQ(1 + kThreads * kCalls, statements.size());
    EXPECT_EQ("addCurrentAppDC((HDC)0x0000000000000000);\n", statements.front());

    std::string const records = binary.str();
    std::map<std::uint32_t, std::uint32_t> recordSizes;  // offset -> data size
    std::regex const comment(R"(\t\t// thread(\d+)\.cpp, line (\d+)\n(\}\n)?$)");
    std::regex const offset(R"(pBinaryInputStream->seekg\((\d+)\);)");
    int whole = 0;
    expectInCallOrder(statements, [&](std::string const& statement, int& t, unsigned& i) {
        std::smatch match;
        if (!std::regex_search(statement, match, comment))
            return false;
        t = std::stoi(match[1]);
        i = static_cast<unsigned>(std::stoul(match[2]));
        std::string const tail = "\t\t// " + fileOf(t) + ", line " + std::to_string(i) + "\n";
        switch (i % 4) {
        case 0: {
            std::string const call = "    glLoadMatrixf((GLfloat *)&data[0]);" + tail + "}\n";
            std::smatch at;
            if (statement.compare(0, 2, "{\n") != 0 || statement.size() < call.size()
                || statement.compare(statement.size() - call.size(), call.size(), call) != 0
                || !std::regex_search(statement, at, offset))
                return true;
            std::uint32_t const o = static_cast<std::uint32_t>(std::stoul(at[1]));
            std::vector<float> const expected = matrixOf(t, i);
            std::uint32_t size = 0;
            if (o + 4 + 64 > records.size())
                return true;
            std::memcpy(&size, records.data() + o, 4);
            recordSizes[o] = size;
            whole += size == 64 && std::memcmp(records.data() + o + 4, expected.data(), 64) == 0;
            return true;
        }
        case 1:
            whole += statement == "glBindTexture(GL_TEXTURE_2D, " + std::to_string(t) + ");" + tail;
            return true;
        case 2:
            whole += statement == "wglGetCurrentContext();" + tail;
            return true;
        default:
            whole += statement == "glLoadIdentity();" + tail;
            return true;
        }
    });
    EXPECT_EQ(static_cast<int>(kThreads * kCalls), whole);
    // One record per matrix call, back to back from offset 0 to the end.
    ASSERT_EQ(kThreads * kCalls / 4, recordSizes.size());
    std::uint32_t expectedOffset = 0;
    for (auto const& [o, size] : recordSizes) {
        EXPECT_EQ(expectedOffset, o);
        expectedOffset = o + 4 + size;
    }
    EXPECT_EQ(records.size(), expectedOffset);
}

// Creations below the WGL recorder that throw on some lines, as a failing
// layer below would: its group is then closed without a handle.
class ThrowingCreations : public zyr_test::WglForwardingDecorator {
public:
    static bool throwsAt(unsigned line) { return line % 12 >= 6; }

    HGLRC wcgmCreateContext(char const* file, unsigned int line, HDC hdc) override
    {
        if (throwsAt(line))
            throw std::runtime_error("below");
        return WglForwardingDecorator::wcgmCreateContext(file, line, hdc);
    }
    HGLRC wcgmCreateLayerContext(char const* file, unsigned int line, HDC hdc, int layerPlane) override
    {
        if (throwsAt(line))
            throw std::runtime_error("below");
        return WglForwardingDecorator::wcgmCreateLayerContext(file, line, hdc, layerPlane);
    }
};

// Threads creating contexts on their own windows at once, through both
// recorders writing one text, while the others write lines of their own:
// every creation group arrives whole, a context creation's block and a layer
// creation's two lines alike, each with the handle its own call returned (or,
// when the call threw below, closed without one), and no other line inside.
TEST_F(InterceptorThreadsTest, EveryThreadsCreationGroupIsWrittenWholeWithItsOwnHandle)
{
    startLibrary();
    std::vector<std::unique_ptr<zyr_test::HostWindow>> windows;
    std::vector<HDC> dcs;
    for (int t = 0; t < kThreads; ++t) {
        windows.push_back(std::make_unique<zyr_test::HostWindow>());
        HDC const dc = windows.back()->dc();
        PIXELFORMATDESCRIPTOR descriptor = {};
        descriptor.nSize = sizeof descriptor;
        descriptor.nVersion = 1;
        descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
        descriptor.cColorBits = 32;
        ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &descriptor), &descriptor));
        dcs.push_back(dc);
    }
    std::ostringstream text;
    std::ostringstream binary;
    ThrowingCreations below;
    wglInterceptor::Instance()->addInterceptor(&below);
    wglRekorder wglRecorder(text, binary, HDC(nullptr), nullptr, true);
    wglInterceptor::Instance()->addInterceptor(&wglRecorder);
    OpenGLRekorder recorder(text, binary, nullptr, true);
    OpenGLInterceptor::Instance()->addInterceptor(&recorder);
    // Per cycle of six calls: a context creation, a GL statement, a layer
    // creation, the deletion of both, a WGL statement.
    constexpr unsigned kCalls = 48;
    auto const deletedAt = [](unsigned i) { return i % 6 == 3 ? i - 3 : i - 2; };
    std::vector<std::vector<HGLRC>> created(kThreads, std::vector<HGLRC>(kCalls, nullptr));
    std::atomic<int> unexpected{0};
    onEveryThread([&](int t) {
        wglInterceptor* const wgl = wglInterceptor::Instance();
        std::string const file = fileOf(t);
        char const* const f = file.c_str();
        for (unsigned i = 0; i < kCalls; ++i) {
            try {
                switch (i % 6) {
                case 0:
                    created[t][i] = wgl->wcgmCreateContext(f, i, dcs[t]);
                    break;
                case 1:
                    OpenGLInterceptor::Instance()->cgmLoadIdentity(f, i);
                    break;
                case 2:
                    created[t][i] = wgl->wcgmCreateLayerContext(f, i, dcs[t], 0);
                    break;
                case 3:
                case 4:
                    wgl->wcgmDeleteContext(f, i, created[t][deletedAt(i)]);
                    break;
                default:
                    wgl->wcgmGetCurrentContext(f, i);
                    break;
                }
            } catch (std::runtime_error const&) {
                unexpected += !ThrowingCreations::throwsAt(i);
            }
            unexpected += (i % 6 == 0 || i % 6 == 2) && (created[t][i] == nullptr) != ThrowingCreations::throwsAt(i);
        }
    });
    OpenGLInterceptor::Instance()->popInterceptor();
    wglInterceptor::Instance()->popInterceptor();
    wglInterceptor::Instance()->popInterceptor();
    EXPECT_EQ(0, unexpected.load());

    auto const hexOf = [](void const* handle) {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llX",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(handle)));
        return std::string(digits);
    };
    auto const tail = [&](int t, unsigned i) { return "\t\t// " + fileOf(t) + ", line " + std::to_string(i) + "\n"; };
    // What the thread's call wrote: a creation's whole group, any other call
    // its one line.
    auto const expected = [&](int t, unsigned i) -> std::string {
        std::string const dc = hexOf(dcs[t]);
        std::string const handleLine = ThrowingCreations::throwsAt(i)
                                           ? ""
                                           : "GLRekorderCreatedContext((HGLRC)0x" + hexOf(created[t][i]) + ");\n";
        switch (i % 6) {
        case 0:
            return "GLRekorderCreateWindow((HDC)0x" + dc + ");\n{\n"
                   "std::map<HDC, HDC>::iterator iter = hdc_map_.find((HDC)0x" + dc + ");\n"
                   "if (iter == hdc_map_.end())\n{\n"
                   "    std::cerr << \"Missing HDC in hdc_map_!\\n\";\n"
                   "    throw std::runtime_error(\"Missing HDC in hdc_map_!\");\n}\n"
                   "hDC_Ours = iter->second;\n"
                   "wglCreateContext(hDC_Ours);" + tail(t, i) + handleLine + "}\n";
        case 1:
            return "glLoadIdentity();" + tail(t, i);
        case 2:
            return "wglCreateLayerContext((HDC)0x" + dc + ", 0);" + tail(t, i) + handleLine;
        case 3:
        case 4:
            return "wglDeleteContext((HGLRC)0x" + hexOf(created[t][deletedAt(i)]) + ");" + tail(t, i);
        default:
            return "wglGetCurrentContext();" + tail(t, i);
        }
    };

    // The text as the calls' pieces: each thread's and line's piece is found
    // by the first source comment from where the piece begins, and must be
    // exactly what that call wrote.
    std::string const all = text.str();
    std::string const first = "addCurrentAppDC((HDC)0x0000000000000000);\n";
    ASSERT_EQ(0u, all.compare(0, first.size(), first));
    std::string const mark = "\t\t// thread";
    // The thread and line of the first source comment in `text` from `at`.
    auto const owner = [&](std::string const& text, std::size_t at, int& t, unsigned& i) {
        std::size_t const commented = text.find(mark, at);
        t = -1;
        i = kCalls;
        return commented != std::string::npos
               && std::sscanf(text.c_str() + commented + mark.size(), "%d.cpp, line %u", &t, &i) == 2;
    };
    std::vector<std::string> pieces;
    for (std::size_t at = first.size(); at < all.size();) {
        int t;
        unsigned i;
        ASSERT_TRUE(owner(all, at, t, i)) << all.substr(at);
        ASSERT_TRUE(t >= 0 && t < kThreads && i < kCalls) << all.substr(at, 400);
        std::string const piece = expected(t, i);
        ASSERT_EQ(piece, all.substr(at, piece.size())) << "thread " << t << ", line " << i;
        pieces.push_back(piece);
        at += piece.size();
    }
    EXPECT_EQ(static_cast<std::size_t>(kThreads * kCalls), pieces.size());
    expectInCallOrder(pieces, [&](std::string const& piece, int& t, unsigned& i) { return owner(piece, 0, t, i); });
    EXPECT_EQ("", binary.str());
}

} // namespace

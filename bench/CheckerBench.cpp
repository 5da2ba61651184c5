// What the GL error checker costs: cheap GL calls made on the driver's own
// functions, through the platform layer's exports, through the checker, and
// through the checker with a decorator on top that adds nothing, on a real
// context (llvmpipe). After the runs the ratios to the driver's own calls are
// printed, with the bound each checked call is held to.
//
// Every path makes what the checker makes: outside glBegin/glEnd the call and
// one glGetError, inside only the call.
// - glColor4f between glBegin and glEnd: the checker asks GL for no error
//   there, only WGL which context is current (a glBegin is its context's,
//   and a host may switch contexts behind the library): the cost of the
//   chain and that one question.
// - glGetIntegerv outside glBegin/glEnd, with the checker's one glGetError.
// - glActiveTexture from the function table: also the lookup of the current
//   context's extension manager on every call.
// - ExtensionManager::Instance() alone, and the question to WGL it starts
//   with: the lookup's own cost.

#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/FunctionTable.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/extensionator/testing/ForwardingDecorator.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"

#include "zyr_core/CoreLibrary.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ZYR::OGL;

constexpr GLenum kMaxTextureSize = 0x0D33;
constexpr GLenum kTexture0 = 0x84C0;

enum Path { DRIVER, EXPORTS, CHECKER, DECORATED };
char const* const kPathNames[] = {"driver", "exports", "checker", "checker+decorator"};

// The driver's own functions, from the library the platform layer loads
// (dlopen hands out the same copy), so that no export lies in between.
struct Driver {
    Driver()
    {
        void* const library = dlopen("libOpenGL.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        begin = reinterpret_cast<void (*)(GLenum)>(dlsym(library, "glBegin"));
        end = reinterpret_cast<void (*)()>(dlsym(library, "glEnd"));
        color4f = reinterpret_cast<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>(dlsym(library, "glColor4f"));
        getIntegerv = reinterpret_cast<void (*)(GLenum, GLint*)>(dlsym(library, "glGetIntegerv"));
        getError = reinterpret_cast<GLenum (*)()>(dlsym(library, "glGetError"));
    }
    void (*begin)(GLenum) = nullptr;
    void (*end)() = nullptr;
    void (*color4f)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
    void (*getIntegerv)(GLenum, GLint*) = nullptr;
    GLenum (*getError)() = nullptr;
};

Driver const& driver()
{
    static Driver const functions;
    return functions;
}

// The chain a benchmark calls through: the checker alone, or under a
// forwarding decorator.
class Chain {
public:
    explicit Chain(Path path)
    {
        if (path == DECORATED)
            OpenGLInterceptor::Instance()->addInterceptor(&decorator_);
        top_ = OpenGLInterceptor::Instance();
    }
    ~Chain()
    {
        if (top_ == &decorator_)
            OpenGLInterceptor::Instance()->popInterceptor();
    }
    OpenGLInterceptor* operator->() const { return top_; }

private:
    testing::ForwardingDecorator decorator_;
    OpenGLInterceptor* top_;
};

void color4f(benchmark::State& state, Path path)
{
    Chain chain(path);
    Driver const& gl = driver();
    float red = 0.f;
    if (path == DRIVER)
        gl.begin(GL_POINTS);
    else if (path == EXPORTS)
        glBegin(GL_POINTS);
    else
        chain->cgmBegin(__FILE__, __LINE__, GL_POINTS);
    for (auto _ : state) {
        red += 1e-6f;
        if (path == DRIVER)
            gl.color4f(red, 0.f, 0.f, 1.f);
        else if (path == EXPORTS)
            glColor4f(red, 0.f, 0.f, 1.f);
        else
            chain->cgmColor4f(__FILE__, __LINE__, red, 0.f, 0.f, 1.f);
    }
    if (path == DRIVER)
        gl.end();
    else if (path == EXPORTS)
        glEnd();
    else
        chain->cgmEnd(__FILE__, __LINE__);
}

void getIntegerv(benchmark::State& state, Path path)
{
    Chain chain(path);
    Driver const& gl = driver();
    GLint value = 0;
    for (auto _ : state) {
        if (path == DRIVER) {
            gl.getIntegerv(kMaxTextureSize, &value);
            benchmark::DoNotOptimize(gl.getError());
        } else if (path == EXPORTS) {
            glGetIntegerv(kMaxTextureSize, &value);
            benchmark::DoNotOptimize(glGetError());
        } else {
            chain->cgmGetIntegerv(__FILE__, __LINE__, kMaxTextureSize, &value);
        }
        benchmark::DoNotOptimize(value);
    }
}

// The table's entry is the driver's function itself, so the first two paths
// differ only in their glGetError.
void activeTexture(benchmark::State& state, Path path)
{
    Chain chain(path);
    Driver const& gl = driver();
    auto const function = ExtensionManager::Instance()->table().glActiveTexture;
    for (auto _ : state) {
        if (path == DRIVER) {
            function(kTexture0);
            benchmark::DoNotOptimize(gl.getError());
        } else if (path == EXPORTS) {
            function(kTexture0);
            benchmark::DoNotOptimize(glGetError());
        } else {
            chain->cgmActiveTexture(__FILE__, __LINE__, kTexture0);
        }
    }
}

void managerLookup(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ExtensionManager::Instance());
}

void currentContext(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(wglGetCurrentContext());
}

// Keeps each run's time per iteration, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (Run const& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                nanoseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    // Each call's cost on the other paths against the driver's, and the
    // bound of its checked call (none: 0).
    struct Ratio {
        std::string call;
        double bound;
    };
    void printRatios(std::vector<Ratio> const& ratios) const
    {
        std::printf("\nCost relative to the driver's own calls (real time per call):\n");
        for (Ratio const& ratio : ratios) {
            auto const base = nanoseconds_.find(ratio.call + "/" + kPathNames[DRIVER]);
            if (base == nanoseconds_.end() || base->second <= 0)
                continue;
            std::printf("  %-16s", ratio.call.c_str());
            for (Path path : {EXPORTS, CHECKER, DECORATED}) {
                auto const other = nanoseconds_.find(ratio.call + "/" + kPathNames[path]);
                if (other != nanoseconds_.end())
                    std::printf("  %s %.2fx", kPathNames[path], other->second / base->second);
            }
            auto const checked = nanoseconds_.find(ratio.call + "/" + kPathNames[CHECKER]);
            if (ratio.bound > 0 && checked != nanoseconds_.end()) {
                double const value = checked->second / base->second;
                std::printf("  (checker at most %.1fx: %s)", ratio.bound, value <= ratio.bound ? "met" : "NOT MET");
            }
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> nanoseconds_;
};

} // namespace

int main(int argc, char** argv)
{
    ZYR::Core::Library::initialize();
    Library::initialize(Library::InitOptions());
    int status = 0;
    {
        ContextOffscreen context;
        context.makeCurrent();

        if (driver().getError == nullptr) {
            std::fprintf(stderr, "bench_checker: the driver's libOpenGL.so.0 cannot be loaded\n");
            return 1;
        }
        // The checked call inside glBegin/glEnd and the cheap table call are
        // held to their bounds; glGetIntegerv's own work varies with the driver.
        // Inside glBegin/glEnd the question to WGL costs about half of
        // glColor4f's own call on llvmpipe.
        std::vector<RatioReporter::Ratio> const ratios = {
            {"glColor4f", 2.0}, {"glGetIntegerv", 0}, {"glActiveTexture", 2.0}};
        using Body = void (*)(benchmark::State&, Path);
        Body const bodies[] = {&color4f, &getIntegerv, &activeTexture};
        for (size_t i = 0; i < ratios.size(); ++i) {
            for (Path path : {DRIVER, EXPORTS, CHECKER, DECORATED})
                benchmark::RegisterBenchmark((ratios[i].call + "/" + kPathNames[path]).c_str(), bodies[i], path);
        }
        benchmark::RegisterBenchmark("ExtensionManager::Instance", &managerLookup);
        benchmark::RegisterBenchmark("wglGetCurrentContext", &currentContext);

        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            status = 1;
        } else {
            RatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            reporter.printRatios(ratios);
        }
        benchmark::Shutdown();
        wglMakeCurrent(nullptr, nullptr);
    }
    Library::terminate();
    ZYR::Core::Library::terminate();
    return status;
}

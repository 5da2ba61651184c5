// What the GL error checker costs: cheap GL calls made directly, through the
// checker, and through the checker with a decorator on top that adds
// nothing, on a real context (llvmpipe). After the runs the ratios to the
// direct call are printed.
//
// - glColor4f between glBegin and glEnd: the checker asks GL for no error
//   there, so this is the cost of the chain itself.
// - glGetIntegerv outside glBegin/glEnd: the checker's one glGetError.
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

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ZYR::OGL;

constexpr GLenum kMaxTextureSize = 0x0D33;
constexpr GLenum kTexture0 = 0x84C0;

enum Road { DIRECT, CHECKER, DECORATED };
char const* const kRoadNames[] = {"direct", "checker", "checker+decorator"};

// The chain a benchmark calls through: the checker alone, or under a
// forwarding decorator.
class Chain {
public:
    explicit Chain(Road road)
    {
        if (road == DECORATED)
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

void color4f(benchmark::State& state, Road road)
{
    Chain chain(road);
    float red = 0.f;
    if (road == DIRECT)
        glBegin(GL_POINTS);
    else
        chain->cgmBegin(__FILE__, __LINE__, GL_POINTS);
    for (auto _ : state) {
        red += 1e-6f;
        if (road == DIRECT)
            glColor4f(red, 0.f, 0.f, 1.f);
        else
            chain->cgmColor4f(__FILE__, __LINE__, red, 0.f, 0.f, 1.f);
    }
    if (road == DIRECT)
        glEnd();
    else
        chain->cgmEnd(__FILE__, __LINE__);
}

void getIntegerv(benchmark::State& state, Road road)
{
    Chain chain(road);
    GLint value = 0;
    for (auto _ : state) {
        if (road == DIRECT)
            glGetIntegerv(kMaxTextureSize, &value);
        else
            chain->cgmGetIntegerv(__FILE__, __LINE__, kMaxTextureSize, &value);
        benchmark::DoNotOptimize(value);
    }
}

void activeTexture(benchmark::State& state, Road road)
{
    Chain chain(road);
    auto const function = ExtensionManager::Instance()->table().glActiveTexture;
    for (auto _ : state) {
        if (road == DIRECT)
            function(kTexture0);
        else
            chain->cgmActiveTexture(__FILE__, __LINE__, kTexture0);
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

    void printRatios(std::vector<std::string> const& calls) const
    {
        std::printf("\nCost relative to the direct call (real time per call):\n");
        for (std::string const& call : calls) {
            auto const direct = nanoseconds_.find(call + "/" + kRoadNames[DIRECT]);
            if (direct == nanoseconds_.end() || direct->second <= 0)
                continue;
            std::printf("  %-14s", call.c_str());
            for (Road road : {CHECKER, DECORATED}) {
                auto const other = nanoseconds_.find(call + "/" + kRoadNames[road]);
                if (other != nanoseconds_.end())
                    std::printf("  %s %.2fx", kRoadNames[road], other->second / direct->second);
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

        std::vector<std::string> const calls = {"glColor4f", "glGetIntegerv", "glActiveTexture"};
        using Body = void (*)(benchmark::State&, Road);
        Body const bodies[] = {&color4f, &getIntegerv, &activeTexture};
        for (size_t i = 0; i < calls.size(); ++i) {
            for (Road road : {DIRECT, CHECKER, DECORATED})
                benchmark::RegisterBenchmark((calls[i] + "/" + kRoadNames[road]).c_str(), bodies[i], road);
        }
        benchmark::RegisterBenchmark("ExtensionManager::Instance", &managerLookup);
        benchmark::RegisterBenchmark("wglGetCurrentContext", &currentContext);

        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            status = 1;
        } else {
            RatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            reporter.printRatios(calls);
        }
        benchmark::Shutdown();
        wglMakeCurrent(NULL, NULL);
    }
    Library::terminate();
    ZYR::Core::Library::terminate();
    return status;
}

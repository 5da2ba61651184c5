// Trace throughput: calls per second through an OpenGLTracer into a stream
// that discards its bytes and into a file, and what the tracer itself costs
// against writing the same bytes with one plain insertion per piece.
//
// Each benchmark times batches of traced calls (the reported time and
// calls/s). Beside every batch it times the same calls made on the
// interceptor below directly, and the plain insertions of the same lines;
// the counter tracer/plain is (traced - direct) / plain: 1 means the tracer
// adds nothing to the stream's own work, 2 that it doubles it.
//
// Where apitrace's EGL wrapper is installed (Debian apitrace-tracers), the
// program also runs itself twice as a GL client, once under the wrapper
// writing its binary trace, and prints the tracer's own cost per call against
// the wrapper's on the same calls: a token line (glActiveTexture) and a
// float-heavy line (glColor4f between glBegin and glEnd).

#include "DiscardBuffer.h"

#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/extensionator/OpenGLTracer.h"
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"

#include "zyr_core/CoreLibrary.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <string>

namespace {

using ZYR::OGL::OpenGLInterceptor;
using ZYR::OGL::OpenGLTracer;
using Clock = std::chrono::steady_clock;

char pixels[4];

// One traced call and the same line written by plain insertions.
struct Case {
    char const* name;
    void (*traced)(OpenGLInterceptor&);
    void (*plain)(std::ostream&);
};

Case const cases[] = {
    {"ActiveTexture",
     [](OpenGLInterceptor& gl) { gl.cgmActiveTexture("scene.cpp", 42, 0x84C0); },
     [](std::ostream& out) {
         out << "scene.cpp" << ":" << 42u << ": " << "glActiveTexture(" << "GL_TEXTURE0" << ")\n";
     }},
    {"Color4f",
     [](OpenGLInterceptor& gl) { gl.cgmColor4f("scene.cpp", 42, 0.2f, 0.4f, 0.6f, 1.0f); },
     [](std::ostream& out) {
         out << "scene.cpp" << ":" << 42u << ": " << "glColor4f(" << "makeFloat(" << 1045220557 << ") /* "
             << 0.2f << " */" << ", " << "makeFloat(" << 1053609165 << ") /* " << 0.4f << " */" << ", "
             << "makeFloat(" << 1058642330 << ") /* " << 0.6f << " */" << ", " << "makeFloat(" << 1065353216
             << ") /* " << 1.0f << " */" << ")\n";
     }},
    {"BindTexture",
     [](OpenGLInterceptor& gl) { gl.cgmBindTexture("scene.cpp", 42, 0x0DE1, 7); },
     [](std::ostream& out) {
         out << "scene.cpp" << ":" << 42u << ": " << "glBindTexture(" << "GL_TEXTURE_2D" << ", " << 7u << ")\n";
     }},
    {"TexImage2D",
     [](OpenGLInterceptor& gl) {
         gl.cgmTexImage2D("scene.cpp", 42, 0x0DE1, 0, 0x8058, 256, 256, 0, 0x1908, 0x1401, pixels);
     },
     [](std::ostream& out) {
         static char const address[] = "00005555DEADBEEF";
         out << "scene.cpp" << ":" << 42u << ": " << "glTexImage2D(" << "GL_TEXTURE_2D" << ", " << 0 << ", "
             << 32856 << ", " << 256 << ", " << 256 << ", " << 0 << ", " << "GL_RGBA" << ", "
             << "GL_UNSIGNED_BYTE" << ", " << address << ")\n";
     }},
    {"Color4ub",
     [](OpenGLInterceptor& gl) { gl.cgmColor4ub("scene.cpp", 42, 255, 128, 64, 32); },
     [](std::ostream& out) {
         out << "scene.cpp" << ":" << 42u << ": " << "glColor4ub(" << char(255) << ", " << char(128) << ", "
             << char(64) << ", " << char(32) << ")\n";
     }},
};

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The tracer's own work per call, (traced - direct) / calls, by benchmark
// name ("ActiveTexture/file"); the last run of each benchmark stays.
std::map<std::string, double> ownNanoseconds;

// `rewind` runs between batches, untimed: it keeps a file from growing.
void trace(benchmark::State& state, Case const& c, std::string const& name, std::ostream& out,
           void (*rewind)(std::ostream&))
{
    constexpr int batch = 256;
    ZYR::OGL::testing::RecordingInterceptor below;
    OpenGLTracer tracer(out, &below);
    double traced = 0, direct = 0, plain = 0;
    for (auto _ : state) {
        Clock::time_point const t0 = Clock::now();
        for (int i = 0; i < batch; ++i) {
            c.traced(tracer);
        }
        Clock::time_point const t1 = Clock::now();
        for (int i = 0; i < batch; ++i) {
            c.traced(below);
        }
        Clock::time_point const t2 = Clock::now();
        for (int i = 0; i < batch; ++i) {
            c.plain(out);
        }
        Clock::time_point const t3 = Clock::now();
        below.clear();
        rewind(out);
        state.SetIterationTime(seconds(t1 - t0));
        traced += seconds(t1 - t0);
        direct += seconds(t2 - t1);
        plain += seconds(t3 - t2);
    }
    state.counters["calls/s"] = benchmark::Counter(double(state.iterations()) * batch, benchmark::Counter::kIsRate);
    state.counters["tracer/plain"] = plain > 0 ? (traced - direct) / plain : 0;
    if (state.iterations() > 0)
        ownNanoseconds[name] = (traced - direct) * 1e9 / (double(state.iterations()) * batch);
}

// ---------------------------------------------------------------------------
// apitrace on the same calls.

constexpr char const* kGLCallsOption = "--gl-calls";
constexpr int kGLCalls = 200000;

// The client: on a context of the library, glActiveTexture and glColor4f
// between glBegin and glEnd, each kGLCalls times, through the functions
// eglGetProcAddress hands out (the wrapper's own, when it is preloaded).
// Prints the nanoseconds per call of each.
int runGLCalls()
{
    using Clock = std::chrono::steady_clock;
    ZYR::Core::Library::initialize();
    ZYR::OGL::Library::initialize(ZYR::OGL::Library::InitOptions());
    int status = 1;
    {
        ZYR::OGL::ContextOffscreen context;
        context.makeCurrent();
        using ProcAddress = void (*(*)(char const*))();
        auto const procAddress = reinterpret_cast<ProcAddress>(dlsym(RTLD_DEFAULT, "eglGetProcAddress"));
        if (procAddress != nullptr) {
            auto const activeTexture = reinterpret_cast<void (*)(unsigned)>(procAddress("glActiveTexture"));
            auto const begin = reinterpret_cast<void (*)(unsigned)>(procAddress("glBegin"));
            auto const end = reinterpret_cast<void (*)()>(procAddress("glEnd"));
            auto const color4f = reinterpret_cast<void (*)(float, float, float, float)>(procAddress("glColor4f"));
            if (activeTexture && begin && end && color4f) {
                Clock::time_point const t0 = Clock::now();
                for (int i = 0; i < kGLCalls; ++i)
                    activeTexture(0x84C0);
                Clock::time_point const t1 = Clock::now();
                begin(0);
                for (int i = 0; i < kGLCalls; ++i)
                    color4f(0.2f, 0.4f, 0.6f, 1.0f);
                end();
                Clock::time_point const t2 = Clock::now();
                std::printf("%f %f\n", seconds(t1 - t0) * 1e9 / kGLCalls, seconds(t2 - t1) * 1e9 / kGLCalls);
                status = 0;
            }
        }
        wglMakeCurrent(nullptr, nullptr);
    }
    ZYR::OGL::Library::terminate();
    ZYR::Core::Library::terminate();
    return status;
}

// Runs the client, under the wrapper when one is given; false when it fails.
bool clientRun(std::string const& wrapper, std::string const& traceFile, double& activeTexture, double& color4f)
{
    std::string command;
    if (!wrapper.empty())
        command = "TRACE_FILE='" + traceFile + "' LD_PRELOAD='" + wrapper + "' ";
    command += "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "' " + kGLCallsOption + " 2>/dev/null";
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    bool const read = std::fscanf(pipe, "%lf %lf", &activeTexture, &color4f) == 2;
    return pclose(pipe) == 0 && read;
}

// The least of three runs, as other work on the machine only adds time.
bool clientNanoseconds(std::string const& wrapper, std::string const& traceFile, double& activeTexture,
                       double& color4f)
{
    for (int run = 0; run < 3; ++run) {
        double active = 0, color = 0;
        if (!clientRun(wrapper, traceFile, active, color))
            return false;
        activeTexture = run == 0 ? active : std::min(activeTexture, active);
        color4f = run == 0 ? color : std::min(color4f, color);
    }
    return true;
}

std::string apitraceWrapper()
{
    if (char const* given = std::getenv("ZYR_APITRACE_WRAPPER"))
        return given;
    for (char const* path : {"/usr/lib/x86_64-linux-gnu/apitrace/wrappers/egltrace.so",
                             "/usr/lib/apitrace/wrappers/egltrace.so"}) {
        if (std::filesystem::exists(path))
            return path;
    }
    return "";
}

void printAgainstApitrace()
{
    std::string const wrapper = apitraceWrapper();
    if (wrapper.empty()) {
        std::printf("\napitrace's EGL wrapper is not installed (Debian apitrace-tracers): no comparison.\n");
        return;
    }
    std::string const traceFile = (std::filesystem::temp_directory_path()
                                   / ("zyr_bench_apitrace_" + std::to_string(std::random_device()()) + ".trace"))
                                      .string();
    double plainActive = 0, plainColor = 0, tracedActive = 0, tracedColor = 0;
    bool const ran = clientNanoseconds("", traceFile, plainActive, plainColor)
                     && clientNanoseconds(wrapper, traceFile, tracedActive, tracedColor);
    std::error_code ignored;
    std::filesystem::remove(traceFile, ignored);
    if (!ran) {
        std::printf("\napitrace (%s) did not run the GL client: no comparison.\n", wrapper.c_str());
        return;
    }
    struct Row {
        char const* call;
        char const* line;
        double apitrace;
        double discardBound;
        double fileBound;
    };
    Row const rows[] = {
        {"ActiveTexture", "token line", tracedActive - plainActive, 0.5, 0.5},
        {"Color4f", "float-heavy line", tracedColor - plainColor, 0.5, 1.0},
    };
    std::printf("\nThe tracer's own work per call against apitrace's (%s, binary trace file):\n", wrapper.c_str());
    for (Row const& row : rows) {
        std::printf("  gl%-14s (%s): apitrace %.0f ns\n", row.call, row.line, row.apitrace);
        for (auto const& [stream, bound] : {std::pair<char const*, double>{"discard", row.discardBound},
                                            std::pair<char const*, double>{"file", row.fileBound}}) {
            auto const own = ownNanoseconds.find(std::string(row.call) + "/" + stream);
            if (own == ownNanoseconds.end() || row.apitrace <= 0)
                continue;
            double const ratio = own->second / row.apitrace;
            std::printf("    tracer into %-7s %6.0f ns  %.2fx apitrace  (at most %.1fx: %s)\n", stream, own->second,
                        ratio, bound, ratio <= bound ? "met" : "NOT MET");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], kGLCallsOption) == 0)
        return runGLCalls();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    zyr_bench::DiscardBuffer discard;
    std::ostream discarding(&discard);
    std::string const path = (std::filesystem::temp_directory_path()
                              / ("zyr_bench_tracer_" + std::to_string(std::random_device()()) + ".txt"))
                                 .string();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        std::fprintf(stderr, "bench_tracer: cannot write %s\n", path.c_str());
        return 1;
    }

    for (Case const& c : cases) {
        std::string const discardName = std::string(c.name) + "/discard";
        std::string const fileName = std::string(c.name) + "/file";
        benchmark::RegisterBenchmark(("Trace/" + discardName).c_str(),
                                     [&c, &discarding, discardName](benchmark::State& state) {
                                         trace(state, c, discardName, discarding, [](std::ostream&) {});
                                     })
            ->UseManualTime();
        benchmark::RegisterBenchmark(("Trace/" + fileName).c_str(),
                                     [&c, &file, fileName](benchmark::State& state) {
                                         trace(state, c, fileName, file, [](std::ostream& out) { out.seekp(0); });
                                     })
            ->UseManualTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    file.close();
    std::filesystem::remove(path);
    // A filtered run (the test suite's short one) measures no comparison.
    if (ownNanoseconds.count("ActiveTexture/discard") != 0 && ownNanoseconds.count("Color4f/file") != 0)
        printAgainstApitrace();
    return 0;
}

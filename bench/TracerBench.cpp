// Trace throughput: calls per second through an OpenGLTracer into a stream
// that discards its bytes and into a file, and what the tracer itself costs
// against writing the same bytes with one plain insertion per piece.
//
// Each benchmark times batches of traced calls (the reported time and
// calls/s). Beside every batch it times the same calls made on the
// interceptor below directly, and the plain insertions of the same lines;
// the counter tracer/plain is (traced - direct) / plain: 1 means the tracer
// adds nothing to the stream's own work, 2 that it doubles it.

#include "zyr_ogl/extensionator/OpenGLTracer.h"
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>

namespace {

using ZYR::OGL::OpenGLInterceptor;
using ZYR::OGL::OpenGLTracer;
using Clock = std::chrono::steady_clock;

// A stream buffer that drops what it holds whenever it is full.
class DiscardBuffer : public std::streambuf {
public:
    DiscardBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    int_type overflow(int_type c) override
    {
        setp(buffer_, buffer_ + sizeof buffer_);
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            sputc(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }

private:
    char buffer_[4096];
};

char pixels[4];

// One traced call and the same line written by plain insertions.
struct Case {
    char const* name;
    void (*traced)(OpenGLInterceptor&);
    void (*plain)(std::ostream&);
};

Case const cases[] = {
    {"BindTexture",
     [](OpenGLInterceptor& gl) { gl.cgmBindTexture("scene.cpp", 42, 0x0DE1, 7); },
     [](std::ostream& out) {
         out << "scene.cpp" << ":" << 42u << ": " << "glBindTexture(" << "GL_TEXTURE_2D" << ", " << 7u << ")\n";
     }},
    {"ClearColor",
     [](OpenGLInterceptor& gl) { gl.cgmClearColor("scene.cpp", 42, 1.0f, 0.5f, 0.25f, 0.0f); },
     [](std::ostream& out) {
         out << "scene.cpp" << ":" << 42u << ": " << "glClearColor(" << "makeFloat(" << 1065353216 << ") /* "
             << 1.0f << " */" << ", " << "makeFloat(" << 1056964608 << ") /* " << 0.5f << " */" << ", "
             << "makeFloat(" << 1048576000 << ") /* " << 0.25f << " */" << ", " << "makeFloat(" << 0
             << ") /* " << 0.0f << " */" << ")\n";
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

// `rewind` runs between batches, untimed: it keeps a file from growing.
void trace(benchmark::State& state, Case const& c, std::ostream& out, void (*rewind)(std::ostream&))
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
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    DiscardBuffer discard;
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
        benchmark::RegisterBenchmark((std::string("Trace/") + c.name + "/discard").c_str(),
                                     [&c, &discarding](benchmark::State& state) {
                                         trace(state, c, discarding, [](std::ostream&) {});
                                     })
            ->UseManualTime();
        benchmark::RegisterBenchmark((std::string("Trace/") + c.name + "/file").c_str(),
                                     [&c, &file](benchmark::State& state) {
                                         trace(state, c, file, [](std::ostream& out) { out.seekp(0); });
                                     })
            ->UseManualTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    file.close();
    std::filesystem::remove(path);
    return 0;
}

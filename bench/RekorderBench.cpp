// Recorder throughput against the tracer's on the same calls: each batch of
// recorded calls is timed beside the same calls traced and made directly on
// the interceptor below; the counter recorder/tracer is
// (recorded - direct) / (traced - direct), the recorder's own work as a
// multiple of the tracer's, held to at most 1.5. The texture upload records
// its 256 KiB of pixels, which the tracer does not write; the other calls are
// statements alone.

#include "DiscardBuffer.h"

#include "zyr_ogl/extensionator/OpenGLRekorder.h"
#include "zyr_ogl/extensionator/OpenGLTracer.h"
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::OpenGLInterceptor;
using ZYR::OGL::OpenGLRekorder;
using ZYR::OGL::OpenGLTracer;
using Clock = std::chrono::steady_clock;

std::vector<unsigned char> pixels(256 * 256 * 4);

struct Case {
    char const* name;
    void (*call)(OpenGLInterceptor&);
};

Case const cases[] = {
    {"BindTexture", [](OpenGLInterceptor& gl) { gl.cgmBindTexture("scene.cpp", 42, 0x0DE1, 7); }},
    {"ClearColor", [](OpenGLInterceptor& gl) { gl.cgmClearColor("scene.cpp", 42, 1.0f, 0.5f, 0.25f, 0.0f); }},
    {"Color4ub", [](OpenGLInterceptor& gl) { gl.cgmColor4ub("scene.cpp", 42, 255, 128, 64, 32); }},
    {"TexImage2D", [](OpenGLInterceptor& gl) {
         gl.cgmTexImage2D("scene.cpp", 42, 0x0DE1, 0, 0x8058, 256, 256, 0, 0x1908, 0x1401, pixels.data());
     }},
};

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The ratio of each benchmark, printed together after the runs.
std::map<std::string, double> ratios;

void record(benchmark::State& state, std::string const& name, Case const& c, std::ostream& text,
            std::ostream& binary, void (*rewind)(std::ostream&))
{
    constexpr int batch = 64;
    ZYR::OGL::testing::RecordingInterceptor below;
    OpenGLRekorder recorder(text, binary, &below, true);
    OpenGLTracer tracer(text, &below);
    double recorded = 0, traced = 0, direct = 0;
    for (auto _ : state) {
        Clock::time_point const t0 = Clock::now();
        for (int i = 0; i < batch; ++i) {
            c.call(recorder);
        }
        Clock::time_point const t1 = Clock::now();
        for (int i = 0; i < batch; ++i) {
            c.call(tracer);
        }
        Clock::time_point const t2 = Clock::now();
        for (int i = 0; i < batch; ++i) {
            c.call(below);
        }
        Clock::time_point const t3 = Clock::now();
        below.clear();
        rewind(text);
        rewind(binary);
        state.SetIterationTime(seconds(t1 - t0));
        recorded += seconds(t1 - t0);
        traced += seconds(t2 - t1);
        direct += seconds(t3 - t2);
    }
    double const ratio = traced > direct ? (recorded - direct) / (traced - direct) : 0;
    state.counters["calls/s"] = benchmark::Counter(double(state.iterations()) * batch, benchmark::Counter::kIsRate);
    state.counters["recorder/tracer"] = ratio;
    ratios[name] = ratio;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    zyr_bench::DiscardBuffer discardText, discardBinary;
    std::ostream text(&discardText), binary(&discardBinary);
    std::string const stem = (std::filesystem::temp_directory_path()
                              / ("zyr_bench_recorder_" + std::to_string(std::random_device()())))
                                 .string();
    std::ofstream textFile(stem + ".cpp", std::ios::binary | std::ios::trunc);
    std::ofstream binaryFile(stem + ".bin", std::ios::binary | std::ios::trunc);
    if (!textFile || !binaryFile) {
        std::fprintf(stderr, "bench_recorder: cannot write %s.*\n", stem.c_str());
        return 1;
    }

    for (Case const& c : cases) {
        std::string const discardName = std::string("Record/") + c.name + "/discard";
        std::string const fileName = std::string("Record/") + c.name + "/file";
        benchmark::RegisterBenchmark(discardName.c_str(),
                                     [discardName, &c, &text, &binary](benchmark::State& state) {
                                         record(state, discardName, c, text, binary, [](std::ostream&) {});
                                     })
            ->UseManualTime();
        benchmark::RegisterBenchmark(fileName.c_str(),
                                     [fileName, &c, &textFile, &binaryFile](benchmark::State& state) {
                                         record(state, fileName, c, textFile, binaryFile,
                                                [](std::ostream& out) { out.seekp(0); });
                                     })
            ->UseManualTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The recorder shares the tracer's form writers and is held to 1.5 times
    // its work, except where it writes what the tracer does not: a texture's
    // pixels into a file.
    constexpr double kBound = 1.5;
    std::printf("\nrecorder's own work as a multiple of the tracer's on the same calls:\n");
    for (auto const& r : ratios) {
        if (r.first.find("TexImage2D/file") != std::string::npos) {
            std::printf("  %-36s %6.2f  (its 256 KiB record into the file, which the tracer does not write)\n",
                        r.first.c_str(), r.second);
        } else {
            std::printf("  %-36s %6.2f  (at most %.1fx: %s)\n", r.first.c_str(), r.second, kBound,
                        r.second <= kBound ? "met" : "NOT MET");
        }
    }
    textFile.close();
    binaryFile.close();
    std::filesystem::remove(stem + ".cpp");
    std::filesystem::remove(stem + ".bin");
    return 0;
}

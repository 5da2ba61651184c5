// The replay program: runs the recording compiled into it against its binary
// records, then tells what the test asked for.
//
//   <program> <records.bin> [--size <w>x<h>] [--pixels <file>]
//             [--expect-rgba <r>,<g>,<b>,<a>] [--expect-unsupported <n>]
//
// It prints the number of unsupported markers and each marker's text. After
// the recording, with the context the recording left current, it reads the
// read framebuffer that the recording left bound (w x h from the origin,
// RGBA bytes, rows bottom up): --pixels writes those bytes to a file,
// --expect-rgba requires every pixel to be that colour. Exit status 0 when
// everything asked for holds, 1 when not (a damaged record, records left
// unread, a handle without a counterpart, an expectation that fails), 2 for
// a wrong command line or a missing file.

#include "zyr_replay/Replay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

using namespace zyr_replay;

struct Options {
    char const* records = nullptr;
    char const* pixels = nullptr;
    bool expectColour = false;
    unsigned char rgba[4] = {};
    long expectUnsupported = -1;
};

[[noreturn]] void usage(char const* why)
{
    std::fprintf(stderr, "replay: %s\nusage: replay <records.bin> [--size WxH] [--pixels FILE] "
                         "[--expect-rgba R,G,B,A] [--expect-unsupported N]\n", why);
    std::exit(2);
}

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string const a = argv[i];
        bool const hasValue = i + 1 < argc;
        if (a == "--size" && hasValue) {
            int w = 0, h = 0;
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
                usage("--size takes WxH");
            setWindowSize(w, h);
        } else if (a == "--pixels" && hasValue) {
            o.pixels = argv[++i];
        } else if (a == "--expect-rgba" && hasValue) {
            unsigned c[4];
            if (std::sscanf(argv[++i], "%u,%u,%u,%u", &c[0], &c[1], &c[2], &c[3]) != 4 || c[0] > 255 || c[1] > 255 ||
                c[2] > 255 || c[3] > 255)
                usage("--expect-rgba takes four bytes R,G,B,A");
            for (int k = 0; k < 4; ++k)
                o.rgba[k] = static_cast<unsigned char>(c[k]);
            o.expectColour = true;
        } else if (a == "--expect-unsupported" && hasValue) {
            o.expectUnsupported = std::strtol(argv[++i], nullptr, 10);
        } else if (o.records == nullptr && a.compare(0, 2, "--") != 0) {
            o.records = argv[i];
        } else {
            usage(("unexpected argument " + a).c_str());
        }
    }
    if (o.records == nullptr)
        usage("no binary records named");
    return o;
}

// The pixels as the recording left them, in a pack state of our own.
std::vector<unsigned char> readPixels()
{
    if (wglGetCurrentContext() == nullptr)
        throw ReplayError("the recording left no context current to read from");
    if (::wglGetProcAddress("glBindBuffer") != nullptr)
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(windowWidth()) * windowHeight() * 4);
    glReadPixels(0, 0, windowWidth(), windowHeight(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int run(Options const& o)
{
    std::ifstream file(o.records, std::ios::binary);
    if (!file)
        usage((std::string("cannot open ") + o.records).c_str());
    // Every read of the recording passes the reader, checked or straight
    // from the stream, for the records left unread below.
    RecordsReader reader(*file.rdbuf());
    std::istream records(&reader);
    pBinaryInputStream = &records;

    // What the recording did up to a failure is still told below.
    int status = 0;
    bool replayed = true;
    try {
        replayRecording();
    } catch (std::exception const& e) {
        std::printf("replay: %s\n", e.what());
        status = 1;
        replayed = false;
    }
    if (replayed && records.fail()) {
        std::printf("replay: a read went past the end of %s\n", o.records);
        status = 1;
    }
    // Records beyond the furthest byte the recording read are not its own:
    // the text or the records were cut or put together from others.
    if (replayed && !records.fail()) {
        std::streamoff const reached = reader.furthestRead();
        records.seekg(0, std::ios::end);
        std::streamoff const end = records.tellg();
        if (end > reached) {
            std::printf("replay: %lld bytes of records were left unread after byte %lld\n",
                        static_cast<long long>(end - reached), static_cast<long long>(reached));
            status = 1;
        }
    }
    std::vector<std::string> const& markers = unsupportedCalls();
    std::printf("unsupported: %zu\n", markers.size());
    for (std::string const& text : markers)
        std::printf("unsupported: %s\n", text.c_str());
    if (o.expectUnsupported >= 0 && static_cast<std::size_t>(o.expectUnsupported) != markers.size()) {
        std::printf("replay: expected %ld unsupported markers\n", o.expectUnsupported);
        status = 1;
    }
    if (replayed && (o.pixels != nullptr || o.expectColour)) {
        std::vector<unsigned char> const pixels = readPixels();
        if (o.pixels != nullptr) {
            std::ofstream out(o.pixels, std::ios::binary);
            out.write(reinterpret_cast<char const*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
            if (!out) {
                std::printf("replay: cannot write %s\n", o.pixels);
                status = 1;
            }
        }
        for (std::size_t i = 0; o.expectColour && i < pixels.size(); i += 4) {
            if (std::memcmp(&pixels[i], o.rgba, 4) != 0) {
                std::printf("replay: pixel (%zu, %zu) is %u,%u,%u,%u, expected %u,%u,%u,%u\n",
                            i / 4 % windowWidth(), i / 4 / windowWidth(), pixels[i], pixels[i + 1], pixels[i + 2],
                            pixels[i + 3], o.rgba[0], o.rgba[1], o.rgba[2], o.rgba[3]);
                status = 1;
                break;
            }
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    Options const options = parse(argc, argv);
    int status;
    try {
        status = run(options);
    } catch (std::exception const& e) {
        std::printf("replay: %s\n", e.what());
        status = 1;
    }
    releaseAll();
    return status;
}

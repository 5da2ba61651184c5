// A first run of the library: start it up on every display device, report
// what each device offers, draw a triangle offscreen through the interceptor
// chain with a tracer and a recorder pushed (trace.txt; recording.cpp with
// its records recording.bin), read it back, write
// it as a PNG image, and shut everything down.
//
//   zyr_demo [output folder]     (default: demo-output beside bin/)
//   zyr_demo --help | -h
//
// The output folder is made and its four files opened before the library
// starts, so a folder that cannot be written fails at once, naming the file
// and the system's reason.

#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/extensionator/OpenGLRekorder.h"
#include "zyr_ogl/extensionator/OpenGLTracer.h"
#include "zyr_ogl/extensionator/teExtension.h"
#include "zyr_ogl/extensionator/windows/wglInterceptor.h"
#include "zyr_ogl/extensionator/windows/wglRekorder.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"
#include "zyr_ogl/ogl/Framebuffer.h"
#include "zyr_ogl/ogl/Program.h"
#include "zyr_ogl/ogl/Texture2.h"

#include "zyr_core/CoreLibrary.h"
#include "zyr_core/Exception.h"

#include <GL/gl.h>
#include <png.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace ZYR::OGL;

constexpr int kWidth = 256;
constexpr int kHeight = 256;

// The triangle's shading: each corner's colour, blended across the face.
char const* vertexShader = "#version 120\n"
                           "void main() { gl_FrontColor = gl_Color; gl_Position = ftransform(); }\n";
char const* fragmentShader = "#version 120\n"
                             "void main() { gl_FragColor = gl_Color; }\n";

std::string glString(GLenum name)
{
    char const* text = reinterpret_cast<char const*>(glGetString(name));
    return text != nullptr ? text : "(none)";
}

// The version as the library counts it: versions above 3.0 are taken as 3.0.
std::string libraryVersion(ExtensionManager const& manager)
{
    std::string text = std::to_string(manager.majorVersion()) + "." + std::to_string(manager.minorVersion());
    if (manager.hasReleaseVersion())
        text += "." + std::to_string(manager.releaseVersion());
    return text;
}

unsigned supportedTokens(ExtensionManager const& manager)
{
    unsigned count = 0;
    for (int token = OPEN_GL_1_2; token <= WGL_OML_SYNC_CONTROL; ++token)
        count += manager.isSupported(static_cast<teExtension>(token)) ? 1 : 0;
    return count;
}

// The outputs attached to the desktop, mirroring drivers left out.
std::vector<DISPLAY_DEVICEA> desktopDevices()
{
    std::vector<DISPLAY_DEVICEA> devices;
    DISPLAY_DEVICEA record = {};
    record.cb = sizeof record;
    for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &record, 0); ++i) {
        if ((record.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) &&
            !(record.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER))
            devices.push_back(record);
    }
    return devices;
}

void reportDevices()
{
    std::vector<DISPLAY_DEVICEA> const devices = desktopDevices();
    if (devices.empty())
        throw std::runtime_error("no display device is attached to the desktop: there is nothing to draw on");
    std::cout << devices.size() << " display device(s)\n";
    for (DISPLAY_DEVICEA const& device : devices) {
        ContextOffscreen const context(device);
        context.makeCurrent();
        ExtensionManager const& manager = *ExtensionManager::Instance();
        std::cout << "  " << device.DeviceName << "\n"
                  << "    OpenGL version: " << glString(GL_VERSION) << " (the library uses it as "
                  << libraryVersion(manager) << ")\n"
                  << "    vendor: " << glString(GL_VENDOR) << "\n"
                  << "    supported extension tokens: " << supportedTokens(manager) << "\n"
                  << "    texture units: " << manager.numberOfTextureUnits() << "\n";
        wglMakeCurrent(nullptr, nullptr);
    }
}

// Draws one triangle with a colour per corner into a texture and reads it
// back as rows of RGBA bytes, top row first. The texture, its framebuffer and
// the shading program are the library's wrappers; the drawing itself goes
// through the interceptor chain.
std::vector<unsigned char> drawTriangle()
{
    // The top of the chain, read once: nothing is pushed or popped while the
    // triangle is drawn, so every call below still reaches the recorder.
    OpenGLInterceptor* const gl = OpenGLInterceptor::Instance();
    Texture2D target(Texture::RGBA8, kWidth, kHeight, false, nullptr);
    Framebuffer framebuffer;
    framebuffer.bind();
    framebuffer.attach(&target, 0, 0);
    if (!framebuffer.statusOkay())
        throw std::runtime_error("the framebuffer object is not complete");
    Program shading;
    shading.loadVertexShader(1, &vertexShader, nullptr);
    shading.loadFragmentShader(1, &fragmentShader, nullptr);
    shading.link(true);
    shading.enable();

    gl->cgmViewport(__FILE__, __LINE__, 0, 0, kWidth, kHeight);
    gl->cgmClearColor(__FILE__, __LINE__, 0.1f, 0.1f, 0.15f, 1.0f);
    gl->cgmClear(__FILE__, __LINE__, GL_COLOR_BUFFER_BIT);
    gl->cgmMatrixMode(__FILE__, __LINE__, GL_PROJECTION);
    gl->cgmLoadIdentity(__FILE__, __LINE__);
    gl->cgmOrtho(__FILE__, __LINE__, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    gl->cgmBegin(__FILE__, __LINE__, GL_TRIANGLES);
    gl->cgmColor3f(__FILE__, __LINE__, 1.0f, 0.0f, 0.0f);
    gl->cgmVertex2f(__FILE__, __LINE__, -0.8f, -0.7f);
    gl->cgmColor3f(__FILE__, __LINE__, 0.0f, 1.0f, 0.0f);
    gl->cgmVertex2f(__FILE__, __LINE__, 0.8f, -0.7f);
    gl->cgmColor3f(__FILE__, __LINE__, 0.0f, 0.0f, 1.0f);
    gl->cgmVertex2f(__FILE__, __LINE__, 0.0f, 0.8f);
    gl->cgmEnd(__FILE__, __LINE__);
    gl->cgmFinish(__FILE__, __LINE__);
    shading.disable();
    framebuffer.detach(&target, 0);
    framebuffer.unbind();

    std::vector<unsigned char> pixels(target.pixelDataSize(0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE));
    gl->cgmBindTexture(__FILE__, __LINE__, GL_TEXTURE_2D, target.objectID());
    target.getPixelData(pixels.data(), 0, Texture::FORMAT_RGBA, Texture::UNSIGNED_BYTE, 1);
    gl->cgmBindTexture(__FILE__, __LINE__, GL_TEXTURE_2D, 0);

    // The centre lies inside the triangle: it must not show the clear colour.
    std::size_t const centre = (std::size_t(kHeight / 2) * kWidth + kWidth / 2) * 4;
    if (pixels[centre] < 64 && pixels[centre + 1] < 64 && pixels[centre + 2] < 64)
        throw std::runtime_error("the triangle did not reach the image read back");

    // GL reads bottom row first; images are written top row first.
    std::vector<unsigned char> image(pixels.size());
    std::size_t const row = std::size_t(kWidth) * 4;
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(&pixels[std::size_t(kHeight - 1 - y) * row], row, &image[std::size_t(y) * row]);
    return image;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// What the system said of the last failed call.
std::string systemReason(int error)
{
    return error != 0 ? std::strerror(error) : "no reason given";
}

std::runtime_error cannotWrite(fs::path const& path, int error)
{
    return std::runtime_error("cannot write " + path.string() + ": " + systemReason(error));
}

void writePng(File file, fs::path const& path, std::vector<unsigned char> const& rgba)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng could not start");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed to write " + path.string());
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kHeight; ++y)
        png_write_row(png, &rgba[std::size_t(y) * kWidth * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    errno = 0;
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()) != 0)
        throw cannotWrite(path, errno);
    std::FILE* const closing = file.release();
    if (std::fclose(closing) != 0)
        throw cannotWrite(path, errno);
}

char const* const kUsage =
    "usage: zyr_demo [output folder]\n"
    "Starts the library, reports each display device, draws a triangle offscreen\n"
    "through the interceptor chain with a tracer and a recorder pushed, and writes\n"
    "triangle.png, trace.txt, recording.cpp and recording.bin into the output\n"
    "folder (made if missing; by default demo-output beside the program's bin/\n"
    "folder, build/demo-output).\n"
    "  -h, --help   print this and exit\n";

// A wrong command line: the reason, then the usage.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The folder the command line names; empty when it asks for the usage.
fs::path outputFolder(int argc, char** argv)
{
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (arg == "-h" || arg == "--help")
            return fs::path();
        if (arg.size() > 1 && arg[0] == '-')
            throw UsageError("unknown option " + arg);
        if (arg.empty())
            throw UsageError("the output folder's name is empty");
        folders.push_back(arg);
    }
    if (folders.size() > 1)
        throw UsageError("one output folder at most, " + std::to_string(folders.size()) + " given");
    if (!folders.empty())
        return fs::absolute(folders.front()).lexically_normal();
    return (fs::absolute(argv[0]).parent_path().parent_path() / "demo-output").lexically_normal();
}

// The output folder with its files open for writing, before anything is drawn.
struct Outputs {
    explicit Outputs(fs::path const& where)
        : folder(where), imagePath(where / "triangle.png"), tracePath(where / "trace.txt"),
          recordingPath(where / "recording.cpp"), recordsPath(where / "recording.bin"), image(nullptr, &std::fclose)
    {
        std::error_code made;
        fs::create_directories(folder, made);
        if (made)
            throw std::runtime_error("cannot make the output folder " + folder.string() + ": " + made.message());
        errno = 0;
        image.reset(std::fopen(imagePath.c_str(), "wb"));
        if (!image)
            throw cannotWrite(imagePath, errno);
        open(trace, tracePath, std::ios::out);
        open(recording, recordingPath, std::ios::out | std::ios::binary);
        open(records, recordsPath, std::ios::out | std::ios::binary);
    }

    static void open(std::ofstream& stream, fs::path const& path, std::ios::openmode mode)
    {
        errno = 0;
        stream.open(path, mode);
        if (!stream)
            throw cannotWrite(path, errno);
    }
    static void close(std::ofstream& stream, fs::path const& path)
    {
        errno = 0;
        stream.close();
        if (!stream)
            throw cannotWrite(path, errno);
    }

    fs::path folder, imagePath, tracePath, recordingPath, recordsPath;
    File image;
    std::ofstream trace, recording, records;
};

int run(fs::path const& folder)
{
    Outputs out(folder);
    std::ofstream& trace = out.trace;
    std::ofstream& recording = out.recording;
    std::ofstream& records = out.records;

    ZYR::Core::Library::initialize();
    Library::initialize(Library::InitOptions());
    std::cout << "zyr_ogl started\n";
    reportDevices();

    {
        ContextOffscreen const context;
        context.makeCurrent();
        // The recording starts with the context the drawing runs in, so a
        // replay has one current; the GL recorder above the tracer sees
        // every call first.
        wglRekorder wglRecorder(recording, records, wglGetCurrentDC(), nullptr, true);
        wglInterceptor::Instance()->addInterceptor(&wglRecorder);
        OpenGLTracer tracer(trace);
        OpenGLRekorder recorder(recording, records, nullptr, true);
        OpenGLInterceptor::Instance()->addInterceptor(&tracer);
        OpenGLInterceptor::Instance()->addInterceptor(&recorder);
        std::vector<unsigned char> image;
        auto popAll = [] {
            OpenGLInterceptor::Instance()->popInterceptor();
            OpenGLInterceptor::Instance()->popInterceptor();
            wglInterceptor::Instance()->popInterceptor();
        };
        try {
            image = drawTriangle();
        } catch (...) {
            popAll();
            throw;
        }
        popAll();
        wglMakeCurrent(nullptr, nullptr);
        writePng(std::move(out.image), out.imagePath, image);
        Outputs::close(trace, out.tracePath);
        Outputs::close(recording, out.recordingPath);
        Outputs::close(records, out.recordsPath);
    }
    std::cout << "drew a triangle offscreen through the interceptor chain: " << out.imagePath.string() << " ("
              << kWidth << "x" << kHeight << ")\n";
    std::cout << "traced its GL calls: " << out.tracePath.string() << "\n";
    std::cout << "recorded them as code: " << out.recordingPath.string() << " with its records "
              << out.recordsPath.filename().string();
    std::error_code unknown;
    std::uintmax_t const recordBytes = fs::file_size(out.recordsPath, unknown);
    if (!unknown && recordBytes == 0)
        std::cout << "\n  (empty: no recorded call of this scene carries bulk data; its texture and its\n"
                     "  shading program are made by the library's wrappers, which call GL directly)";
    else if (!unknown)
        std::cout << " (" << recordBytes << " bytes)";
    std::cout << "\n";

    Library::terminate();
    ZYR::Core::Library::terminate();
    std::cout << "zyr_ogl shut down\n";
    std::cout << "Output folder: " << folder.string() << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        fs::path const folder = outputFolder(argc, argv);
        if (folder.empty()) {
            std::cout << kUsage;
            return 0;
        }
        return run(folder);
    } catch (UsageError const& e) {
        std::cerr << "zyr_demo: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (ZYR::LogicalException const& e) {
        std::cerr << "zyr_demo failed: " << e.text() << " (" << e.file() << ":" << e.line() << ")\n";
    } catch (std::exception const& e) {
        std::cerr << "zyr_demo failed: " << e.what() << "\n";
    }
    return 1;
}

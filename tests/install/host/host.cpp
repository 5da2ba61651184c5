// Starts the installed library, makes an offscreen context current and calls
// GL through the interceptor chain, through the function table and through a
// texture wrapper.

#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/FunctionTable.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"
#include "zyr_ogl/ogl/Texture2.h"

#include "zyr_core/CoreLibrary.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <exception>

int main()
{
    using namespace ZYR::OGL;
    try {
        // The core library starts first and stops last, around the OpenGL library.
        ZYR::Core::Library::initialize();
        Library::initialize(Library::InitOptions());
        bool ok = false;
        {
            // The inner block ends the context's life before Library::terminate() runs, and ok is
            // declared outside so that it outlives the block.
            ContextOffscreen const context;
            context.makeCurrent();
            OpenGLInterceptor* const gl = OpenGLInterceptor::Instance();
            gl->cgmClearColor(__FILE__, __LINE__, 0.0f, 0.5f, 1.0f, 1.0f);
            gl->cgmClear(__FILE__, __LINE__, GL_COLOR_BUFFER_BIT);
            ExtensionManager const* const manager = ExtensionManager::Instance();
            Texture2D const texture(Texture::RGBA8, 8, 8, false, nullptr);
            // Each part tests another route: the version check, an entry point loaded into the
            // function table, and a texture name that GL really handed out.
            ok = manager->isSupported(OPEN_GL_2_0) && manager->table().glCreateShader != nullptr &&
                 texture.objectID() != 0;
            wglMakeCurrent(nullptr, nullptr);
        }
        Library::terminate();
        ZYR::Core::Library::terminate();
        std::printf("host: %s\n", ok ? "GL reached through the installed library" : "GL not reached");
        // The exit code carries the result: 0 only if all three checks held, 1 if one failed or an
        // exception was thrown.
        return ok ? 0 : 1;
    } catch (std::exception const& e) {
        std::printf("host: %s\n", e.what());
        return 1;
    }
}

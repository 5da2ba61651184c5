/*
 * Creates a GL renderbuffer with fixed storage, derives from its format the framebuffer attachment
 * it belongs to, and deletes the GL name at the end. The constructor makes its checks first, then
 * generates a name, binds it, allocates storage and puts back the renderbuffer that was bound
 * before. Binding is state of the current context, so these methods need one to be current, and
 * unbind() works only while this renderbuffer is the bound one.
 */
#include "zyr_ogl/ogl/Renderbuffer.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/internal/Compose.h"
#include "zyr_ogl/ogl/internal/TableEntry.h"

#include "zyr_core/Exception.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

namespace ZYR::OGL {

namespace {

// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/Renderbuffer";

// The framebuffer-object extension's unsized stencil format; the system
// header has no name for it.
constexpr unsigned stencilIndexFormat = 0x8D45;

// Any format without a case here counts as colour, so a further depth or stencil format needs its
// own case. GL_DEPTH_COMPONENT24 gives the depth attachment, GL_RGBA8 falls through to colour 0.
unsigned attachmentOf(unsigned format)
{
    switch (format) {
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_COMPONENT16:
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH_COMPONENT32:
    case GL_DEPTH_STENCIL:
        return GL_DEPTH_ATTACHMENT;
    case stencilIndexFormat:
    case GL_STENCIL_INDEX1:
    case GL_STENCIL_INDEX4:
    case GL_STENCIL_INDEX8:
    case GL_STENCIL_INDEX16:
        return GL_STENCIL_ATTACHMENT;
    default:
        return GL_COLOR_ATTACHMENT0;
    }
}

} // namespace

Renderbuffer::Renderbuffer(unsigned format, int width, int height)
    : Object(GL_RENDERBUFFER, GL_RENDERBUFFER_BINDING), format_(format), attachment_(GL_COLOR_ATTACHMENT0),
      width_(width), height_(height)
{
    // This has to come first: the size limit queried below and the entry points used later belong
    // to the extension.
    if (!ExtensionManager::Instance()->isSupported(GL_EXT_FRAMEBUFFER_OBJECT))
        throw InternalException(kUnit, __LINE__,
                                "ExtensionManager::Instance()->isSupported(GL_EXT_FRAMEBUFFER_OBJECT)");
    // The limit itself is allowed: with a maximum of 4096, a width of 4096 passes and 4097 throws.
    if (width > maxSize())
        throw InternalException(kUnit, __LINE__,
                                internal::compose("Can't create renderbuffer of width ", width,
                                                  ", a max width of ", maxSize(), " is supported")
                                    .c_str());
    if (height > maxSize())
        throw InternalException(kUnit, __LINE__,
                                internal::compose("Can't create renderbuffer of height ", height,
                                                  ", a max height of ", maxSize(), " is supported")
                                    .c_str());
    // Refused before any storage is made, so that nothing goes to
    // renderbuffer 0 and the binding stays untouched.
    n_ObjectID = internal::generateName(ZYR_OGL_TABLE(glGenRenderbuffersEXT), kUnit, __LINE__);
    try {
        // Read before bind(), which overwrites the binding that is to be restored.
        GLuint const saved = getBoundID();
        bind();
        ZYR_OGL_TABLE(glRenderbufferStorageEXT)(GL_RENDERBUFFER, format, width, height);
        attachment_ = attachmentOf(format);
        // Throws if the renderbuffer is not bound at this point, so a bind() that did not take
        // effect ends in the catch block instead of yielding an object without storage.
        unbind();
        ZYR_OGL_TABLE(glBindRenderbufferEXT)(GL_RENDERBUFFER, saved);
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        internal::deleteNameQuietly(&FunctionTable::glDeleteRenderbuffersEXT, n_ObjectID);
        throw;
    }
}

Renderbuffer::~Renderbuffer()
{
    // A name has meaning only among contexts that share objects; elsewhere the same number could
    // belong to another renderbuffer.
    if (isNameSpaceCurrent())
        internal::deleteNameQuietly(&FunctionTable::glDeleteRenderbuffersEXT, n_ObjectID);
}

bool Renderbuffer::isSupported()
{
    return ExtensionManager::Instance()->isSupported(GL_EXT_FRAMEBUFFER_OBJECT);
}

int Renderbuffer::maxSize()
{
    // A query that fails leaves the 0 in place, and the constructor then refuses every positive
    // size.
    GLint size = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &size);
    return size;
}

void Renderbuffer::bind()
{
    ZYR_OGL_TABLE(glBindRenderbufferEXT)(GL_RENDERBUFFER, n_ObjectID);
}

void Renderbuffer::unbind()
{
    // Without this check the call would silently drop some other renderbuffer's binding.
    if (!isBound())
        throw InternalException(kUnit, __LINE__, "Framebuffer object must be bound before calling unbind()");
    ZYR_OGL_TABLE(glBindRenderbufferEXT)(GL_RENDERBUFFER, 0);
}

} // namespace ZYR::OGL

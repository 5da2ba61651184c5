/*
 * Creates GL framebuffer objects and edits their attachment points through the current context's
 * function table. GL applies an attachment change to whichever framebuffer is bound, so the attach
 * and detach overloads first go through requireBoundWithColorIndex, which compares the driver's
 * binding with this object's name. The usual order is bind, attach, statusOkay, draw, unbind;
 * statusOkay and unbind make the same binding test.
 */
#include "zyr_ogl/ogl/Framebuffer.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/TokenName.h"
#include "zyr_ogl/ogl/Renderbuffer.h"
#include "zyr_ogl/ogl/Texture2.h"
#include "zyr_ogl/ogl/Texture3.h"
#include "zyr_ogl/ogl/internal/Compose.h"
#include "zyr_ogl/ogl/internal/GLValues.h"
#include "zyr_ogl/ogl/internal/TableEntry.h"

#include "zyr_core/Exception.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace ZYR::OGL {

namespace {

// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/Framebuffer";

char const* const unboundForAttach = "Framebuffer Objects must be bound to attach objects";
char const* const unboundForDetach = "Framebuffer Object must be bound before detaching objects";

// A renderbuffer at a depth or stencil point takes no colour index.
void requireIndexForPoint(unsigned attachment, unsigned colorIndex)
{
    // The callers add colorIndex to the attachment point, which makes sense only in the colour
    // range: GL_COLOR_ATTACHMENT0 + 2 is GL_COLOR_ATTACHMENT2, while GL_DEPTH_ATTACHMENT + 2 is no
    // depth point.
    if (attachment != GL_COLOR_ATTACHMENT0 && colorIndex != 0) {
        std::string const text = std::string("Color buffer index is not supported with attachment:") +
                                 TokenName(attachment);
        throw InternalException(kUnit, __LINE__, text.c_str());
    }
}

} // namespace

Framebuffer::Framebuffer() : Object(GL_FRAMEBUFFER, GL_DRAW_FRAMEBUFFER_BINDING)
{
    // Tested before a name is generated, so a throw here leaves no GL object behind; the
    // destructor does not run for a constructor that throws.
    if (!ExtensionManager::Instance()->isSupported(GL_EXT_FRAMEBUFFER_OBJECT))
        throw InternalException(kUnit, __LINE__,
                                "ExtensionManager::Instance()->isSupported(GL_EXT_FRAMEBUFFER_OBJECT)");
    n_ObjectID = internal::generateName(ZYR_OGL_TABLE(glGenFramebuffersEXT), kUnit, __LINE__);
}

Framebuffer::~Framebuffer()
{
    if (isNameSpaceCurrent())
        internal::deleteNameQuietly(&FunctionTable::glDeleteFramebuffersEXT, n_ObjectID);
}

bool Framebuffer::isSupported()
{
    return ExtensionManager::Instance()->isSupported(GL_EXT_FRAMEBUFFER_OBJECT);
}

unsigned Framebuffer::maxColorAttachments()
{
    // Stays 0 if the query fails, and requireBoundWithColorIndex then refuses every index.
    GLint count = 0;
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &count);
    return static_cast<unsigned>(count);
}

void Framebuffer::bind()
{
    ZYR_OGL_TABLE(glBindFramebufferEXT)(GL_FRAMEBUFFER, n_ObjectID);
}

void Framebuffer::unbind()
{
    if (!isBound())
        throw InternalException(kUnit, __LINE__, "Framebuffer object must be bound before calling unbind()");
    // Name 0 is the default framebuffer; one that was bound before bind() is not restored.
    ZYR_OGL_TABLE(glBindFramebufferEXT)(GL_FRAMEBUFFER, 0);
}

bool Framebuffer::statusOkay(unsigned* status) const
{
    if (!isBound())
        throw InternalException(kUnit, __LINE__, "Framebuffer object must be bound before calling statusOkay()");
    GLenum const answer = ZYR_OGL_TABLE(glCheckFramebufferStatusEXT)(GL_FRAMEBUFFER);
    // Written for an incomplete framebuffer too, so the caller can learn the reason; the throw
    // above leaves it untouched.
    if (status != nullptr)
        *status = answer;
    return answer == GL_FRAMEBUFFER_COMPLETE;
}

// file and line come from the caller, so the exception names the attach or detach that failed and
// not this helper.
void Framebuffer::requireBoundWithColorIndex(char const* unboundText, unsigned colorIndex, char const* file,
                                             int line) const
{
    if (!isBound())
        throw InternalException(file, line, unboundText);
    // Valid indices run from 0 to the limit minus one: with a limit of 8, index 7 passes and 8
    // throws.
    if (!(colorIndex < maxColorAttachments()))
        throw InternalException(file, line,
                                internal::compose("Invalid color buffer attachment only ", maxColorAttachments(),
                                                  " attachments supported with ", colorIndex, " requested")
                                    .c_str());
}

void Framebuffer::attach(Texture2DArray* poTex, unsigned layer, unsigned level, unsigned colorIndex)
{
    if (poTex == nullptr)
        throw InternalException(kUnit, __LINE__, "Enforce poTex != NULL");
    internal::requireInt32(level, "level", kUnit, __LINE__);
    // Sampling a texture while rendering into it is a feedback loop with undefined results in GL.
    if (poTex->isBound())
        throw InternalException(kUnit, __LINE__, "Texture cannot be bound during attachment to framebuffer object");
    requireBoundWithColorIndex(unboundForAttach, colorIndex, kUnit, __LINE__);
    // The depth at level 0 is the layer count, which in an array texture is the same at every
    // level; with 6 layers, 0 to 5 pass.
    if (!(layer < poTex->depth(0)))
        throw InternalException(kUnit, __LINE__, "Array Index too large");
    ZYR_OGL_TABLE(glFramebufferTextureLayer)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + colorIndex, poTex->objectID(),
                                             static_cast<GLint>(level), static_cast<GLint>(layer));
}

void Framebuffer::attach(Texture2* poTex, unsigned level, unsigned colorIndex)
{
    if (poTex == nullptr)
        throw InternalException(kUnit, __LINE__, "Enforce poTex != NULL");
    internal::requireInt32(level, "level", kUnit, __LINE__);
    if (poTex->isBound())
        throw InternalException(kUnit, __LINE__, "Texture cannot be bound during attachment to framebuffer object");
    requireBoundWithColorIndex(unboundForAttach, colorIndex, kUnit, __LINE__);
    ZYR_OGL_TABLE(glFramebufferTexture2DEXT)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + colorIndex, poTex->target(),
                                             poTex->objectID(), static_cast<GLint>(level));
}

void Framebuffer::attach(Renderbuffer* poBuffer, unsigned colorIndex)
{
    if (poBuffer == nullptr)
        throw InternalException(kUnit, __LINE__, "Enforce poBuffer != NULL");
    requireBoundWithColorIndex(unboundForAttach, colorIndex, kUnit, __LINE__);
    requireIndexForPoint(poBuffer->attachment(), colorIndex);
    ZYR_OGL_TABLE(glFramebufferRenderbufferEXT)(GL_FRAMEBUFFER, poBuffer->attachment() + colorIndex,
                                                GL_RENDERBUFFER, poBuffer->objectID());
    // The call above filled only the point that attachment() names; a packed depth-stencil buffer
    // must sit at the stencil point as well for its stencil part to be used.
    if (poBuffer->format() == GL_DEPTH_STENCIL)
        ZYR_OGL_TABLE(glFramebufferRenderbufferEXT)(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                                    poBuffer->objectID());
}

void Framebuffer::detach(Texture2* poTex, unsigned colorIndex)
{
    if (poTex == nullptr)
        throw InternalException(kUnit, __LINE__, "Enforce poTex != NULL");
    requireBoundWithColorIndex(unboundForDetach, colorIndex, kUnit, __LINE__);
    // Texture name 0 clears the point. colorIndex alone selects it; poTex supplies just the target
    // and is not compared with what is attached there.
    ZYR_OGL_TABLE(glFramebufferTexture2DEXT)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + colorIndex, poTex->target(), 0,
                                             0);
}

void Framebuffer::detach(Renderbuffer* poBuffer, unsigned colorIndex)
{
    if (poBuffer == nullptr)
        throw InternalException(kUnit, __LINE__, "Enforce poBuffer != NULL");
    requireBoundWithColorIndex(unboundForDetach, colorIndex, kUnit, __LINE__);
    requireIndexForPoint(poBuffer->attachment(), colorIndex);
    // The point is worked out as in attach, so the same colorIndex must be given: a colour buffer
    // attached with index 2 sits at GL_COLOR_ATTACHMENT2.
    ZYR_OGL_TABLE(glFramebufferRenderbufferEXT)(GL_FRAMEBUFFER, poBuffer->attachment() + colorIndex,
                                                GL_RENDERBUFFER, 0);
}

} // namespace ZYR::OGL

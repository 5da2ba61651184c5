/*
 * Allocates and fills textures whose images are a single row of texels, and reads them back. The
 * constructor hands format and width to the base, then allocates level by level under a scoped
 * binding, so that its own setFilter and setWrap calls reach the new texture. Transfers run their
 * checks first; those that change pixel-store state save it, call GL and put it back. They act on
 * the texture bound to the target, so the caller has to bind this one beforehand.
 */
#include "zyr_ogl/ogl/Texture1.h"

#include "zyr_ogl/ogl/Buffer.h"
#include "zyr_ogl/ogl/PixelUnpackParameters.h"
#include "zyr_ogl/ogl/internal/GLValues.h"

#include "zyr_core/Exception.h"
#include "zyr_core/Math.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

namespace ZYR::OGL {

namespace {
// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/Texture1";
} // namespace

using internal::low32;
using internal::offsetPointer;

Texture1::Texture1(Target target, TargetBinding binding, InternalFormat internalFormat, std::uint64_t width,
                   bool mipmaps)
    : Texture(target, binding, internalFormat, width, 1, 1)
{
    // The base has already generated the texture when this throws; unwinding runs the base
    // destructor, which deletes it.
    if (!TextureState::supportsNonPowerOfTwo() && !isPowerOfTwo(static_cast<std::uint32_t>(width)))
        throw InternalException(kUnit, __LINE__, "Texture1::ctor hardware only supports power of two textures");

    ScopedBind const bound(this->target(), getBoundID(), n_ObjectID);
    GLint const glFormat = static_cast<GLint>(InternalFormat2GL(internalFormat));
    GLsizei w = low32(width);
    // Width 8 with mipmaps gives levels of 8, 4, 2 and 1; the test w < 2 stops after the last. The
    // null pointer reserves texels without filling them.
    for (GLint level = 0;; ++level) {
        glTexImage1D(this->target(), level, glFormat, w, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        if (!mipmaps || w < 2)
            break;
        w /= 2;
    }
    // GL's default minifying filter reads mipmaps and would leave a texture with level 0 alone
    // incomplete.
    setFilter(NEAREST, NEAREST);
    setWrap(defaultWrapMode());
}

void Texture1::setWrap(WrapMode s)
{
    glTexParameteri(target(), GL_TEXTURE_WRAP_S, static_cast<GLint>(WrapMode2GL(s)));
}

std::uint64_t Texture1::pixelDataSize(unsigned level, Format format, Type type) const
{
    std::uint64_t const bytes = pixelTypeBytes(type, kUnit, __LINE__);
    // With 4 channels of 1 byte, level 1 of an 8-wide texture takes 4 * 4 * 1 = 16 bytes.
    return Channels(format) * width(level) * bytes;
}

void Texture1::getPixelData(void* data, int level, unsigned glFormat, unsigned glType) const
{
    internal::requirePointer(data, "Enforce data != NULL", kUnit, __LINE__);
    verifyCurrentTextureObject();
    glGetTexImage(target(), level, glFormat, glType, data);
}

void Texture1::getPixelData(Buffer* buffer, int offset, int level, unsigned glFormat, unsigned glType) const
{
    internal::requirePointer(buffer, "Enforce buffer != NULL", kUnit, __LINE__);
    verifyCurrentTextureObject();
    requireUnmapped(buffer, kUnit, __LINE__);
    // The read uses an alignment of 1, the caller's pack state comes back.
    pushAndSetReadbackByteAlignment(1);
    PixelStorePop const pop;
    GLuint const saved = bindForPack(buffer);
    // A negative offset is widened with its sign, as GL would see it.
    glGetTexImage(target(), level, glFormat, glType,
                  reinterpret_cast<void*>(static_cast<std::intptr_t>(offset)));
    // With a pack buffer still bound, later reads into client memory would have their pointer
    // taken as an offset.
    restoreBufferBinding(buffer, saved);
}

void Texture1::checkSpan(std::uint64_t width, char const* widthZero, int level, char const* file, int line) const
{
    // The limit is the level-0 width whatever the level, and xoffset is not counted; whether the
    // span fits the level is left to GL.
    checkExtents({{width, this->width(0), widthZero, "width(", ") is greater than width of image ("}}, level, file,
                 line);
}

void Texture1::subImage(int level, int xoffset, std::uint64_t width, Format format, Type type, void const* data,
                        PixelUnpackParameters const& unpack)
{
    internal::requirePointer(data, "Enforce data != NULL", kUnit, __LINE__);
    verifyCurrentTextureObject();
    checkSpan(width, "error subimage width of zero supplied", level, kUnit, __LINE__);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    PixelStorePop const pop;
    unpack.apply();
    glTexSubImage1D(target(), level, xoffset, low32(width), Format2GL(format), Type2GL(type), data);
}

void Texture1::subImage(int level, int xoffset, std::uint64_t width, Format format, Type type, Buffer* buffer,
                        std::uint64_t offset, PixelUnpackParameters const& unpack)
{
    internal::requirePointer(buffer, "Enforce buffer != NULL", kUnit, __LINE__);
    verifyCurrentTextureObject();
    checkSpan(width, "error subimage width of zero supplied", level, kUnit, __LINE__);
    requireUploadSource(buffer, offset, kUnit, __LINE__);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    PixelStorePop const pop;
    unpack.apply();
    GLuint const saved = bindForUnpack(buffer);
    // While an unpack buffer is bound, GL takes the pointer argument as a byte offset into it.
    glTexSubImage1D(target(), level, xoffset, low32(width), Format2GL(format), Type2GL(type),
                    offsetPointer(offset));
    restoreBufferBinding(buffer, saved);
}

void Texture1::copyTexSubImage(int level, int xoffset, int x, int y, std::uint64_t width)
{
    verifyCurrentTextureObject();
    checkSpan(width, "error copySubimage width of zero supplied", level, kUnit, __LINE__);
    glCopyTexSubImage1D(target(), level, xoffset, x, y, low32(width));
}

Texture1D::Texture1D(InternalFormat internalFormat, std::uint64_t width, bool mipmaps)
    : Texture1(TEXTURE_1D, TEXTURE_BINDING_1D, internalFormat, width, mipmaps)
{
}

} // namespace ZYR::OGL

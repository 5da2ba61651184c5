#include "zyr_ogl/ogl/Texture3.h"

#include "zyr_ogl/ogl/Buffer.h"
#include "zyr_ogl/ogl/PixelUnpackParameters.h"
#include "zyr_ogl/ogl/internal/GLValues.h"
#include "zyr_ogl/ogl/internal/TableEntry.h"

#include "zyr_core/Exception.h"
#include "zyr_core/Math.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>

namespace ZYR::OGL {

namespace {
// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/Texture3";
} // namespace

using internal::low32;
using internal::offsetPointer;

void Texture3::requireSupportedSize() const
{
    if (!TextureState::supportsNonPowerOfTwo() &&
        !(isPowerOfTwo(static_cast<std::uint32_t>(width(0))) &&
          isPowerOfTwo(static_cast<std::uint32_t>(height(0))) &&
          isPowerOfTwo(static_cast<std::uint32_t>(Texture::depth(0)))))
        throw InternalException(kUnit, __LINE__, "Texture3::ctor hardware only supports power of two textures");
}

Texture3::Texture3(Target target, TargetBinding binding, InternalFormat internalFormat, std::uint64_t width,
                   std::uint64_t height, std::uint64_t depth, bool mipmaps)
    : Texture(target, binding, internalFormat, width, height, depth)
{
    requireSupportedSize();
    ScopedBind const bound(this->target(), getBoundID(), n_ObjectID);
    // An array keeps all its layers on every level: GL requires it of a
    // mipmapped array texture.
    bool const isArray = this->target() == GL_TEXTURE_2D_ARRAY;
    GLint const glFormat = static_cast<GLint>(InternalFormat2GL(internalFormat));
    GLsizei w = low32(width);
    GLsizei h = low32(height);
    GLsizei d = low32(depth);
    for (GLint level = 0;; ++level) {
        ZYR_OGL_TABLE(glTexImage3D)(this->target(), level, glFormat, w, h, d, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        GLsizei const halfW = w / 2;
        GLsizei const halfH = h / 2;
        GLsizei const halfD = isArray ? d : d / 2;
        if (!mipmaps || (halfW == 0 && halfH == 0 && (isArray || halfD == 0)))
            break;
        w = std::max<GLsizei>(halfW, 1);
        h = std::max<GLsizei>(halfH, 1);
        d = std::max<GLsizei>(halfD, 1);
    }
    setFilter(NEAREST, NEAREST);
    WrapMode const wrap = defaultWrapMode();
    setWrap(wrap, wrap, wrap);
}

Texture3::Texture3(Target target, TargetBinding binding, InternalFormat internalFormat, int level,
                   std::uint64_t width, std::uint64_t height, std::uint64_t depth, Format format, Type type,
                   void const* data, PixelUnpackParameters const& unpack)
    : Texture(target, binding, internalFormat, width, height, depth)
{
    requireSupportedSize();
    ScopedBind const bound(this->target(), getBoundID(), n_ObjectID);
    {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        PixelStorePop const pop;
        unpack.apply();
        ZYR_OGL_TABLE(glTexImage3D)(this->target(), level, static_cast<GLint>(InternalFormat2GL(internalFormat)),
                                    low32(width), low32(height), low32(depth), 0, Format2GL(format), Type2GL(type),
                                    data);
    }
    setFilter(NEAREST, NEAREST);
    WrapMode const wrap = defaultWrapMode();
    setWrap(wrap, wrap, wrap);
}

void Texture3::setWrap(WrapMode s, WrapMode t, WrapMode r)
{
    glTexParameteri(target(), GL_TEXTURE_WRAP_S, static_cast<GLint>(WrapMode2GL(s)));
    glTexParameteri(target(), GL_TEXTURE_WRAP_T, static_cast<GLint>(WrapMode2GL(t)));
    glTexParameteri(target(), GL_TEXTURE_WRAP_R, static_cast<GLint>(WrapMode2GL(r)));
}

std::uint64_t Texture3::pixelDataSize(unsigned level, Format format, Type type) const
{
    std::uint64_t const bytes = pixelTypeBytes(type, kUnit, __LINE__);
    return Channels(format) * depth(level) * width(level) * height(level) * bytes;
}

void Texture3::getPixelData(void* data, int level, Format format, Type type, unsigned rowAlignment) const
{
    internal::requirePointer(data, "Enforce data != NULL", kUnit, __LINE__);
    verifyCurrentTextureObject();
    if (format == FORMAT_COLOR_INDEX)
        throw InternalException(kUnit, __LINE__, "COLOR_INDEX not allowed here!");
    pushAndSetReadbackByteAlignment(rowAlignment);
    PixelStorePop const pop;
    glGetTexImage(target(), level, Format2GL(format), Type2GL(type), data);
}

void Texture3::getPixelData(Buffer* buffer, int offset, int level, Format format, Type type,
                            unsigned rowAlignment) const
{
    internal::requirePointer(buffer, "Enforce buffer != NULL", kUnit, __LINE__);
    verifyCurrentTextureObject();
    requireUnmapped(buffer, kUnit, __LINE__);
    pushAndSetReadbackByteAlignment(rowAlignment);
    PixelStorePop const pop;
    GLuint const saved = bindForPack(buffer);
    // A negative offset is widened with its sign, as GL would see it.
    glGetTexImage(target(), level, Format2GL(format), Type2GL(type),
                  reinterpret_cast<void*>(static_cast<std::intptr_t>(offset)));
    restoreBufferBinding(buffer, saved);
}

void Texture3::checkBox(std::uint64_t width, std::uint64_t height, std::uint64_t depth, int level,
                        char const* file, int line) const
{
    // The width and depth texts hold two blanks before "of".
    checkExtents({{width, this->width(0), "error subimage width  of zero supplied", "width(",
                   ") is greater than width  of image ("},
                  {height, this->height(0), "error subimage height of zero supplied", "height(",
                   ") is greater than height of image ("},
                  {depth, Texture::depth(0), "error subimage depth  of zero supplied", "depth(",
                   ") is greater than depth  of image ("}},
                 level, file, line);
}

void Texture3::subImage(int level, int xoffset, int yoffset, int zoffset, std::uint64_t width,
                        std::uint64_t height, std::uint64_t depth, Format format, Type type, void const* data,
                        PixelUnpackParameters const& unpack)
{
    internal::requirePointer(data, "Enforce data != NULL", kUnit, __LINE__);
    verifyCurrentTextureObject();
    checkBox(width, height, depth, level, kUnit, __LINE__);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    PixelStorePop const pop;
    unpack.apply();
    ZYR_OGL_TABLE(glTexSubImage3D)(target(), level, xoffset, yoffset, zoffset, low32(width), low32(height),
                                   low32(depth), Format2GL(format), Type2GL(type), data);
}

void Texture3::subImage(int level, int xoffset, int yoffset, int zoffset, std::uint64_t width,
                        std::uint64_t height, std::uint64_t depth, Format format, Type type, Buffer* buffer,
                        std::uint64_t offset, PixelUnpackParameters const& unpack)
{
    internal::requirePointer(buffer, "Enforce buffer != NULL", kUnit, __LINE__);
    verifyCurrentTextureObject();
    checkBox(width, height, depth, level, kUnit, __LINE__);
    requireUploadSource(buffer, offset, kUnit, __LINE__);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    PixelStorePop const pop;
    unpack.apply();
    GLuint const saved = bindForUnpack(buffer);
    ZYR_OGL_TABLE(glTexSubImage3D)(target(), level, xoffset, yoffset, zoffset, low32(width), low32(height),
                                   low32(depth), Format2GL(format), Type2GL(type), offsetPointer(offset));
    restoreBufferBinding(buffer, saved);
}

void Texture3::copyTexSubImage(int level, int xoffset, int yoffset, int zoffset, int x, int y, std::uint64_t width,
                               std::uint64_t height)
{
    verifyCurrentTextureObject();
    checkRectangle(width, height, "error copySubimage width of zero supplied",
                   "error copySubimage height of zero supplied", level, kUnit, __LINE__);
    ZYR_OGL_TABLE(glCopyTexSubImage3D)(target(), level, xoffset, yoffset, zoffset, x, y, low32(width),
                                       low32(height));
}

Texture3D::Texture3D(InternalFormat internalFormat, std::uint64_t width, std::uint64_t height, std::uint64_t depth,
                     bool mipmaps)
    : Texture3(TEXTURE_3D, TEXTURE_BINDING_3D, internalFormat, width, height, depth, mipmaps)
{
}

Texture3D::Texture3D(InternalFormat internalFormat, int level, std::uint64_t width, std::uint64_t height,
                     std::uint64_t depth, Format format, Type type, void const* data,
                     PixelUnpackParameters const& unpack)
    : Texture3(TEXTURE_3D, TEXTURE_BINDING_3D, internalFormat, level, width, height, depth, format, type, data,
               unpack)
{
}

bool Texture3D::isSupported()
{
    return Texture::IsTargetSupported(GL_TEXTURE_3D);
}

Texture2DArray::Texture2DArray(InternalFormat internalFormat, std::uint64_t width, std::uint64_t height,
                               std::uint64_t layers, bool mipmaps)
    : Texture3(TEXTURE_2D_ARRAY, TEXTURE_BINDING_2D_ARRAY, internalFormat, width, height, layers, mipmaps)
{
}

std::uint64_t Texture2DArray::depth(unsigned) const
{
    return Texture::depth(0);
}

} // namespace ZYR::OGL

/*
 * Allocates, configures, fills and reads back textures whose images have a width and a height, the
 * second being the layer count for 1-D arrays. One shared constructor does the work for the three
 * concrete classes, which differ in target, mipmaps and client storage. It binds the new texture
 * for its own duration, because the GL calls it makes address the target and not an object. The
 * readbacks and setWrap throw unless this texture is bound, while uploads and framebuffer copies
 * write to whatever is bound.
 */
#include "zyr_ogl/ogl/Texture2.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/Buffer.h"
#include "zyr_ogl/ogl/PixelUnpackParameters.h"
#include "zyr_ogl/ogl/internal/GLValues.h"

#include "zyr_core/Exception.h"
#include "zyr_core/Math.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace ZYR::OGL {

namespace {
// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/Texture2";
} // namespace

using internal::low32;
using internal::offsetPointer;

Texture2::Texture2(Target target, TargetBinding binding, InternalFormat internalFormat, std::uint64_t width,
                   std::uint64_t height, bool mipmaps, void* clientStorage)
    : Texture(target, binding, internalFormat, width, height, 1), pClientStorage_(clientStorage)
{
    // A device with rectangle textures admits any size for every class of the
    // family, 2-D textures included: callers rely on that, although GL itself
    // may refuse such a 2-D texture on a device without non-power-of-two support.
    if (!TextureState::supportsNonPowerOfTwo() &&
        !Texture::IsTargetSupported(GL_TEXTURE_RECTANGLE_ARB) &&
        !(isPowerOfTwo(static_cast<std::uint32_t>(width)) && isPowerOfTwo(static_cast<std::uint32_t>(height))))
        throw InternalException(kUnit, __LINE__, "Texture2::ctor hardware only supports power of two textures");

    // The name bound so far is read before the new one replaces it, and comes back when the
    // constructor ends or throws. The setters below rely on this binding: setWrap throws on an
    // unbound texture.
    ScopedBind const bound(this->target(), getBoundID(), n_ObjectID);
    if (clientStorage != nullptr) {
        if (!ExtensionManager::Instance()->isSupported(GL_APPLE_CLIENT_STORAGE))
            throw InternalException(kUnit, __LINE__,
                                    "ExtensionManager::Instance()->isSupported(GL_APPLE_CLIENT_STORAGE)");
        // The hint belongs to this texture's own target.
        glTexParameteri(this->target(), GL_TEXTURE_STORAGE_HINT_APPLE, GL_STORAGE_SHARED_APPLE);
        // GL reads this switch when an image is specified, so it has to be on before glTexImage2D;
        // otherwise GL would copy the texels into memory of its own.
        glPixelStorei(GL_UNPACK_CLIENT_STORAGE_APPLE, 1);
    }

    // An array keeps all its layers on every level: GL requires it of a
    // mipmapped array texture.
    bool const isArray = this->target() == GL_TEXTURE_1D_ARRAY;
    GLint const glFormat = static_cast<GLint>(InternalFormat2GL(internalFormat));
    GLsizei w = low32(width);
    GLsizei h = low32(height);
    // An 8x2 texture gets 8x2, 4x1, 2x1 and 1x1: the clamp to 1 keeps the shorter side from
    // reaching 0 while the longer one still halves. A 1-D array 4 wide with 6 layers gets 4x6, 2x6
    // and 1x6, its end decided by the width alone.
    for (GLint level = 0;; ++level) {
        glTexImage2D(this->target(), level, glFormat, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, clientStorage);
        GLsizei const halfW = w / 2;
        GLsizei const halfH = isArray ? h : h / 2;
        if (!mipmaps || (halfW == 0 && (isArray || halfH == 0)))
            break;
        w = std::max<GLsizei>(halfW, 1);
        h = std::max<GLsizei>(halfH, 1);
    }

    setFilter(NEAREST, NEAREST);
    WrapMode const wrap = defaultWrapMode();
    setWrap(wrap, wrap);
    if (clientStorage != nullptr) {
        glTexParameteri(this->target(), GL_TEXTURE_STORAGE_HINT_APPLE, GL_STORAGE_CACHED_APPLE);
        // The switch belongs to the context, not to this texture; left on, it would also govern
        // later uploads to other textures.
        glPixelStorei(GL_UNPACK_CLIENT_STORAGE_APPLE, 0);
    }
}

void Texture2::setWrap(WrapMode s, WrapMode t)
{
    // glTexParameteri changes the bound texture, so without this test another one could silently
    // receive the modes.
    if (!isBound())
        throw InternalException(kUnit, __LINE__, "Texture must be enabled (bound & active)");
    glTexParameteri(target(), GL_TEXTURE_WRAP_S, static_cast<GLint>(WrapMode2GL(s)));
    glTexParameteri(target(), GL_TEXTURE_WRAP_T, static_cast<GLint>(WrapMode2GL(t)));
}

std::uint64_t Texture2::pixelDataSize(unsigned level, Format format, Type type) const
{
    std::uint64_t const bytes = pixelTypeBytes(type, kUnit, __LINE__);
    return Channels(format) * width(level) * height(level) * bytes;
}

void Texture2::getPixelData(void* data, int level, Format format, Type type, unsigned rowAlignment) const
{
    internal::requirePointer(data, "Enforce data != NULL", kUnit, __LINE__);
    verifyCurrentTextureObject();
    if (!isBound())
        throw InternalException(kUnit, __LINE__, "Texture must be bound");
    if (format == FORMAT_COLOR_INDEX)
        throw InternalException(kUnit, __LINE__, "COLOR_INDEX not allowed here!");
    // A row of five 3-channel byte pixels has 15 bytes. With rowAlignment 4 the rows start 16
    // bytes apart, so data needs more room than pixelDataSize reports; with 1 they are tight.
    pushAndSetReadbackByteAlignment(rowAlignment);
    PixelStorePop const pop;
    glGetTexImage(target(), level, Format2GL(format), Type2GL(type), data);
}

void Texture2::getPixelData(Buffer* buffer, std::uint64_t offset, int level, Format format, Type type,
                            unsigned rowAlignment) const
{
    internal::requirePointer(buffer, "Enforce buffer != NULL", kUnit, __LINE__);
    verifyCurrentTextureObject();
    if (!isBound())
        throw InternalException(kUnit, __LINE__, "Texture must be bound");
    // The tests come before the push and the bind, so a refused call leaves the pixel-store state
    // and buffer binding untouched.
    requireUnmapped(buffer, kUnit, __LINE__);
    if (format == FORMAT_COLOR_INDEX)
        throw InternalException(kUnit, __LINE__, "COLOR_INDEX not allowed here!");
    pushAndSetReadbackByteAlignment(rowAlignment);
    PixelStorePop const pop;
    GLuint const saved = bindForPack(buffer);
    glGetTexImage(target(), level, Format2GL(format), Type2GL(type), offsetPointer(offset));
    restoreBufferBinding(buffer, saved);
}

void Texture2::subImage(int level, int xoffset, int yoffset, std::uint64_t width, std::uint64_t height,
                        Format format, Type type, void const* data, PixelUnpackParameters const& unpack)
{
    internal::requirePointer(data, "Enforce data != NULL", kUnit, __LINE__);
    verifyCurrentTextureObject();
    // The sizes are tested at their full 64 bits before low32 narrows them, so an oversized one is
    // refused and not cut down to a small one. The offsets are left to GL.
    checkRectangle(width, height, "error subimage width of zero supplied", "error subimage height of zero supplied",
                   level, kUnit, __LINE__);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Declared between the push and apply, so the caller's unpack state returns even if apply
    // throws.
    PixelStorePop const pop;
    unpack.apply();
    glTexSubImage2D(target(), level, xoffset, yoffset, low32(width), low32(height), Format2GL(format),
                    Type2GL(type), data);
}

void Texture2::subImage(int level, int xoffset, int yoffset, std::uint64_t width, std::uint64_t height,
                        Format format, Type type, Buffer* buffer, std::uint64_t offset,
                        PixelUnpackParameters const& unpack)
{
    internal::requirePointer(buffer, "Enforce buffer != NULL", kUnit, __LINE__);
    verifyCurrentTextureObject();
    checkRectangle(width, height, "error subimage width of zero supplied", "error subimage height of zero supplied",
                   level, kUnit, __LINE__);
    requireUploadSource(buffer, offset, kUnit, __LINE__);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    PixelStorePop const pop;
    unpack.apply();
    GLuint const saved = bindForUnpack(buffer);
    glTexSubImage2D(target(), level, xoffset, yoffset, low32(width), low32(height), Format2GL(format),
                    Type2GL(type), offsetPointer(offset));
    restoreBufferBinding(buffer, saved);
}

void Texture2::copyTexSubImage(int level, int xoffset, int yoffset, int x, int y, std::uint64_t width,
                               std::uint64_t height)
{
    verifyCurrentTextureObject();
    checkRectangle(width, height, "error copySubimage width of zero supplied",
                   "error copySubimage height of zero supplied", level, kUnit, __LINE__);
    // The pixels stay inside GL, so no pixel-store state needs saving here.
    glCopyTexSubImage2D(target(), level, xoffset, yoffset, x, y, low32(width), low32(height));
}

Texture2D::Texture2D(InternalFormat internalFormat, std::uint64_t width, std::uint64_t height, bool mipmaps,
                     void* clientStorage)
    : Texture2(TEXTURE_2D, TEXTURE_BINDING_2D, internalFormat, width, height, mipmaps, clientStorage)
{
}

bool Texture2D::isSupported()
{
    return Texture::IsTargetSupported(GL_TEXTURE_2D);
}

// Passing false ends the allocation loop after level 0, the one level a rectangle target has.
TextureRECT::TextureRECT(InternalFormat internalFormat, std::uint64_t width, std::uint64_t height,
                         void* clientStorage)
    : Texture2(TEXTURE_RECTANGLE, TEXTURE_BINDING_RECTANGLE, internalFormat, width, height, false, clientStorage)
{
}

bool TextureRECT::isSupported()
{
    return Texture::IsTargetSupported(GL_TEXTURE_RECTANGLE_ARB);
}

// The layers travel as the height, so in the transfers yoffset is the first layer and height the
// number of layers.
Texture1DArray::Texture1DArray(InternalFormat internalFormat, std::uint64_t width, std::uint64_t layers,
                               bool mipmaps)
    : Texture2(TEXTURE_1D_ARRAY, TEXTURE_BINDING_1D_ARRAY, internalFormat, width, layers, mipmaps, nullptr)
{
}

std::uint64_t Texture1DArray::depth(unsigned) const
{
    // The base shifts the depth by the level, which would give 1 >> 1 = 0 at level 1; asking for
    // level 0 keeps it at 1.
    return Texture::depth(0);
}

} // namespace ZYR::OGL

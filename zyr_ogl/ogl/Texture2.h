#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/Texture.h"

#include <cstdint>

namespace ZYR::OGL {

class Buffer;
class PixelUnpackParameters;

// Textures whose images are two-dimensional: Texture2D, TextureRECT and
// Texture1DArray (width by layers). The image of level 0, or the whole
// mipmap chain, is allocated at construction, optionally in client memory
// (which stays the client's). A new texture is left unbound, with the
// target's previous binding in place.
//
// The transfer operations work on whatever texture is bound to the target;
// getPixelData refuses to run unless it is this one.
class ZYR_OGL_API Texture2 : public Texture {
public:
    // The client's memory as handed in; it stays the client's to write.
    void* clientStorage() const { return pClientStorage_; }

    // Needs the texture bound.
    void setWrap(WrapMode s, WrapMode t);

    // Tightly packed rows; the types without a byte size are refused.
    std::uint64_t pixelDataSize(unsigned level, Format format, Type type) const;

    void getPixelData(void* data, int level, Format format, Type type, unsigned rowAlignment) const;
    void getPixelData(Buffer* buffer, std::uint64_t offset, int level, Format format, Type type,
                      unsigned rowAlignment) const;

    // The unpack state is as before the call afterwards, whatever unpack held.
    void subImage(int level, int xoffset, int yoffset, std::uint64_t width, std::uint64_t height, Format format,
                  Type type, void const* data, PixelUnpackParameters const& unpack);
    void subImage(int level, int xoffset, int yoffset, std::uint64_t width, std::uint64_t height, Format format,
                  Type type, Buffer* buffer, std::uint64_t offset, PixelUnpackParameters const& unpack);

    // From the current read buffer.
    void copyTexSubImage(int level, int xoffset, int yoffset, int x, int y, std::uint64_t width,
                         std::uint64_t height);

protected:
    Texture2(Target target, TargetBinding binding, InternalFormat internalFormat, std::uint64_t width,
             std::uint64_t height, bool mipmaps, void* clientStorage);

private:
    void* pClientStorage_;
};

class ZYR_OGL_API Texture2D : public Texture2 {
public:
    Texture2D(InternalFormat internalFormat, std::uint64_t width, std::uint64_t height, bool mipmaps,
              void* clientStorage);

    static bool isSupported();
};

// Rectangle textures (unnormalised coordinates, no mipmaps).
class ZYR_OGL_API TextureRECT : public Texture2 {
public:
    TextureRECT(InternalFormat internalFormat, std::uint64_t width, std::uint64_t height, void* clientStorage);

    static bool isSupported();
};

// An array of one-dimensional layers, held as a width-by-layers image; every
// mipmap level keeps all the layers.
class ZYR_OGL_API Texture1DArray : public Texture2 {
public:
    Texture1DArray(InternalFormat internalFormat, std::uint64_t width, std::uint64_t layers, bool mipmaps);

    // The stored depth (1) whatever the level.
    std::uint64_t depth(unsigned level) const override;
};

} // namespace ZYR::OGL

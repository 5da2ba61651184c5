#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/Texture.h"

#include <cstdint>

namespace ZYR::OGL {

class Buffer;
class PixelUnpackParameters;

// Textures of three-dimensional images and arrays of two-dimensional
// layers (the layer count in place of the depth). Allocated at
// construction, or one level filled from client data; left unbound with
// the target's previous binding in place. The transfer operations work on
// whatever texture is bound to the target.
class ZYR_OGL_API Texture3 : public Texture {
public:
    // No binding test.
    void setWrap(WrapMode s, WrapMode t, WrapMode r);

    std::uint64_t pixelDataSize(unsigned level, Format format, Type type) const;

    void getPixelData(void* data, int level, Format format, Type type, unsigned rowAlignment) const;
    void getPixelData(Buffer* buffer, int offset, int level, Format format, Type type,
                      unsigned rowAlignment) const;

    void subImage(int level, int xoffset, int yoffset, int zoffset, std::uint64_t width, std::uint64_t height,
                  std::uint64_t depth, Format format, Type type, void const* data,
                  PixelUnpackParameters const& unpack);
    void subImage(int level, int xoffset, int yoffset, int zoffset, std::uint64_t width, std::uint64_t height,
                  std::uint64_t depth, Format format, Type type, Buffer* buffer, std::uint64_t offset,
                  PixelUnpackParameters const& unpack);

    void copyTexSubImage(int level, int xoffset, int yoffset, int zoffset, int x, int y, std::uint64_t width,
                         std::uint64_t height);

protected:
    Texture3(Target target, TargetBinding binding, InternalFormat internalFormat, std::uint64_t width,
             std::uint64_t height, std::uint64_t depth, bool mipmaps);
    // Defines only the one level, with the sizes given (which the object
    // also records as its level-0 sizes).
    Texture3(Target target, TargetBinding binding, InternalFormat internalFormat, int level, std::uint64_t width,
             std::uint64_t height, std::uint64_t depth, Format format, Type type, void const* data,
             PixelUnpackParameters const& unpack);

private:
    void requireSupportedSize() const;
    void checkBox(std::uint64_t width, std::uint64_t height, std::uint64_t depth, int level, char const* file,
                  int line) const;
};

class ZYR_OGL_API Texture3D : public Texture3 {
public:
    Texture3D(InternalFormat internalFormat, std::uint64_t width, std::uint64_t height, std::uint64_t depth,
              bool mipmaps);
    Texture3D(InternalFormat internalFormat, int level, std::uint64_t width, std::uint64_t height,
              std::uint64_t depth, Format format, Type type, void const* data, PixelUnpackParameters const& unpack);

    static bool isSupported();
};

// Every mipmap level keeps all the layers.
class ZYR_OGL_API Texture2DArray : public Texture3 {
public:
    Texture2DArray(InternalFormat internalFormat, std::uint64_t width, std::uint64_t height, std::uint64_t layers,
                   bool mipmaps);

    // The layer count whatever the level.
    std::uint64_t depth(unsigned level) const override;
};

} // namespace ZYR::OGL

#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/Texture.h"

#include <cstdint>

namespace ZYR::OGL {

class Buffer;
class PixelUnpackParameters;

// Textures of one-dimensional images. Allocated at construction (level 0
// or the whole mipmap chain), left unbound with the target's previous
// binding in place. The transfer operations work on whatever texture is
// bound to the target.
class ZYR_OGL_API Texture1 : public Texture {
public:
    // No binding test.
    void setWrap(WrapMode s);

    std::uint64_t pixelDataSize(unsigned level, Format format, Type type) const;

    // glFormat and glType are GL tokens, passed unchanged.
    void getPixelData(void* data, int level, unsigned glFormat, unsigned glType) const;
    // Rows are read with an alignment of 1; the pack state is as before
    // the call afterwards.
    void getPixelData(Buffer* buffer, int offset, int level, unsigned glFormat, unsigned glType) const;

    void subImage(int level, int xoffset, std::uint64_t width, Format format, Type type, void const* data,
                  PixelUnpackParameters const& unpack);
    void subImage(int level, int xoffset, std::uint64_t width, Format format, Type type, Buffer* buffer,
                  std::uint64_t offset, PixelUnpackParameters const& unpack);

    void copyTexSubImage(int level, int xoffset, int x, int y, std::uint64_t width);

protected:
    Texture1(Target target, TargetBinding binding, InternalFormat internalFormat, std::uint64_t width,
             bool mipmaps);

private:
    void checkSpan(std::uint64_t width, char const* widthZero, int level, char const* file, int line) const;
};

class ZYR_OGL_API Texture1D : public Texture1 {
public:
    Texture1D(InternalFormat internalFormat, std::uint64_t width, bool mipmaps);
};

} // namespace ZYR::OGL

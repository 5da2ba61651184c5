#pragma once

// The rows of the texture enumerations, indexed by enumeration value.

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

namespace ZYR::OGL::internal::texture_tables {

inline constexpr unsigned filters[] = {
    GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR,
    GL_LINEAR_MIPMAP_LINEAR,
};

// bytesPerChannel 0: the format has no whole-byte channel size.
struct InternalFormatRow {
    unsigned token;
    unsigned channels;
    unsigned bytesPerChannel;
};

inline constexpr InternalFormatRow internalFormats[] = {
    {GL_ALPHA, 1, 1},
    {GL_ALPHA4, 1, 0},
    {GL_ALPHA8, 1, 1},
    {GL_ALPHA12, 1, 0},
    {GL_ALPHA16, 1, 2},
    {GL_LUMINANCE, 1, 1},
    {GL_LUMINANCE4, 1, 0},
    {GL_LUMINANCE8, 1, 1},
    {GL_LUMINANCE12, 1, 0},
    {GL_LUMINANCE16, 1, 2},
    {GL_LUMINANCE_ALPHA, 2, 1},
    {GL_LUMINANCE4_ALPHA4, 2, 0},
    {GL_LUMINANCE6_ALPHA2, 2, 0},
    {GL_LUMINANCE8_ALPHA8, 2, 1},
    {GL_LUMINANCE12_ALPHA4, 2, 0},
    {GL_LUMINANCE12_ALPHA12, 2, 0},
    {GL_LUMINANCE16_ALPHA16, 2, 2},
    {GL_INTENSITY, 1, 1},
    {GL_INTENSITY4, 1, 0},
    {GL_INTENSITY8, 1, 1},
    {GL_INTENSITY12, 1, 0},
    {GL_INTENSITY16, 1, 2},
    {GL_R3_G3_B2, 3, 0},
    {GL_RGB, 3, 1},
    {GL_RGB4, 3, 0},
    {GL_RGB5, 3, 0},
    {GL_RGB8, 3, 1},
    {GL_RGB10, 3, 0},
    {GL_RGB12, 3, 0},
    {GL_RGB16, 3, 2},
    {GL_RGBA, 4, 1},
    {GL_RGBA2, 4, 0},
    {GL_RGBA4, 4, 0},
    {GL_RGB5_A1, 4, 0},
    {GL_RGBA8, 4, 1},
    {GL_RGB10_A2, 4, 0},
    {GL_RGBA12, 4, 0},
    {GL_RGBA16, 4, 2},
    {GL_RGBA32F, 4, 4},
    {GL_RGB32F, 3, 4},
    {GL_ALPHA32F_ARB, 1, 4},
    {GL_INTENSITY32F_ARB, 1, 4},
    {GL_LUMINANCE32F_ARB, 1, 4},
    {GL_LUMINANCE_ALPHA32F_ARB, 2, 4},
    {GL_RGBA16F, 4, 2},
    {GL_RGB16F, 3, 2},
    {GL_ALPHA16F_ARB, 1, 2},
    {GL_INTENSITY16F_ARB, 1, 2},
    {GL_LUMINANCE16F_ARB, 1, 2},
    {GL_LUMINANCE_ALPHA16F_ARB, 2, 2},
};

struct FormatRow {
    unsigned token;
    unsigned channels;
};

inline constexpr FormatRow formats[] = {
    {GL_COLOR_INDEX, 1}, {GL_RED, 1},  {GL_GREEN, 1}, {GL_BLUE, 1},      {GL_ALPHA, 1},           {GL_RGB, 3},
    {GL_BGR, 3},         {GL_RGBA, 4}, {GL_BGRA, 4},  {GL_LUMINANCE, 1}, {GL_LUMINANCE_ALPHA, 2},
};

// bytesPerChannel 0: the level byte sizes refuse the type.
struct TypeRow {
    unsigned token;
    unsigned bytesPerChannel;
};

inline constexpr TypeRow types[] = {
    {GL_UNSIGNED_BYTE, 1},
    {GL_BYTE, 1},
    {GL_BITMAP, 0},
    {GL_UNSIGNED_SHORT, 2},
    {GL_SHORT, 2},
    {GL_UNSIGNED_INT, 0},
    {GL_INT, 0},
    {GL_FLOAT, 4},
    {GL_UNSIGNED_BYTE_3_3_2, 0},
    {GL_UNSIGNED_BYTE_2_3_3_REV, 0},
    {GL_UNSIGNED_SHORT_5_6_5, 0},
    {GL_UNSIGNED_SHORT_5_6_5_REV, 0},
    {GL_UNSIGNED_SHORT_4_4_4_4, 0},
    {GL_UNSIGNED_SHORT_4_4_4_4_REV, 0},
    {GL_UNSIGNED_SHORT_5_5_5_1, 0},
    {GL_UNSIGNED_SHORT_1_5_5_5_REV, 0},
    {GL_UNSIGNED_INT_8_8_8_8, 0},
    {GL_UNSIGNED_INT_8_8_8_8_REV, 0},
    {GL_UNSIGNED_INT_10_10_10_2, 0},
    {GL_UNSIGNED_INT_2_10_10_10_REV, 0},
    {GL_HALF_FLOAT, 2},
};

inline constexpr unsigned wrapModes[] = {
    GL_CLAMP, GL_CLAMP_TO_BORDER, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT, GL_REPEAT,
};

inline constexpr unsigned pixelStoreModes[] = {
    GL_PACK_SWAP_BYTES,   GL_PACK_LSB_FIRST,   GL_PACK_ROW_LENGTH,   GL_PACK_IMAGE_HEIGHT,
    GL_PACK_SKIP_PIXELS,  GL_PACK_SKIP_ROWS,   GL_PACK_SKIP_IMAGES,  GL_PACK_ALIGNMENT,
    GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST, GL_UNPACK_ROW_LENGTH, GL_UNPACK_IMAGE_HEIGHT,
    GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_IMAGES, GL_UNPACK_ALIGNMENT,
};

inline constexpr unsigned targets[] = {
    GL_TEXTURE_1D,       GL_TEXTURE_2D,       GL_TEXTURE_3D,
    GL_TEXTURE_1D_ARRAY, GL_TEXTURE_2D_ARRAY, GL_TEXTURE_RECTANGLE_ARB,
};

inline constexpr unsigned targetBindings[] = {
    GL_TEXTURE_BINDING_1D,       GL_TEXTURE_BINDING_2D,       GL_TEXTURE_BINDING_3D,
    GL_TEXTURE_BINDING_1D_ARRAY, GL_TEXTURE_BINDING_2D_ARRAY, GL_TEXTURE_BINDING_RECTANGLE_ARB,
};

} // namespace ZYR::OGL::internal::texture_tables

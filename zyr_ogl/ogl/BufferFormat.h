#pragma once

#include "zyr_ogl/Export.h"

namespace ZYR::OGL {

// The frame buffer a client asks of a rendering context: bits per colour
// channel, stencil and depth bits, and floating-point colour. A plain value.
class ZYR_OGL_API BufferFormat {
public:
    // The fixed underlying type lets a caller pass any number; the constructor
    // refuses the ones outside the table.
    enum tePredefined : int {
        R16F = 0,
        R16F_D24,
        R16F_D24S8,
        R32F,
        R32F_D24,
        R32F_D24S8,
        RG16F,
        RG16F_D24,
        RG16F_D24S8,
        RG32F,
        RG32F_D24,
        RG32F_D24S8,
        RGB8,
        RGB8_D24,
        RGB8_D24S8,
        RGBA8,
        RGBA8_D24,
        RGBA8_D24S8,
        RGBA16F,
        RGBA16F_D24,
        RGBA16F_D24S8,
        RGBA16F_B,
        RGBA16F_B_D24,
        RGBA16F_B_D24S8,
    };

    // Stencil comes before depth, as in Context::getBitDepths.
    BufferFormat(unsigned red, unsigned green, unsigned blue, unsigned alpha,
                 unsigned stencil, unsigned depth, bool floatingPointColor);
    BufferFormat(tePredefined format);

    unsigned redBits() const { return nRedBits_; }
    unsigned greenBits() const { return nGreenBits_; }
    unsigned blueBits() const { return nBlueBits_; }
    unsigned alphaBits() const { return nAlphaBits_; }
    unsigned stencilBits() const { return nStencilBits_; }
    unsigned depthBits() const { return nDepthBits_; }
    bool floatingPointColor() const { return isFloatingPointColor_; }

private:
    unsigned nRedBits_;
    unsigned nGreenBits_;
    unsigned nBlueBits_;
    unsigned nAlphaBits_;
    unsigned nStencilBits_;
    unsigned nDepthBits_;
    bool isFloatingPointColor_;
};

} // namespace ZYR::OGL

#include "zyr_ogl/ogl/BufferFormat.h"

#include "zyr_core/Exception.h"

#include <iterator>

namespace ZYR::OGL {

namespace {

// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/BufferFormat";

struct PredefinedRow {
    unsigned red, green, blue, alpha, stencil, depth;
    bool floatingPoint;
};

// Indexed by tePredefined. The three "_B" formats carry the values of the
// RGBA16F rows above them.
constexpr PredefinedRow kPredefined[] = {
    {16, 0, 0, 0, 0, 0, true},      // R16F
    {16, 0, 0, 0, 0, 24, true},     // R16F_D24
    {16, 0, 0, 0, 8, 24, true},     // R16F_D24S8
    {32, 0, 0, 0, 0, 0, true},      // R32F
    {32, 0, 0, 0, 0, 24, true},     // R32F_D24
    {32, 0, 0, 0, 8, 24, true},     // R32F_D24S8
    {16, 16, 0, 0, 0, 0, true},     // RG16F
    {16, 16, 0, 0, 0, 24, true},    // RG16F_D24
    {16, 16, 0, 0, 8, 24, true},    // RG16F_D24S8
    {32, 32, 0, 0, 0, 0, true},     // RG32F
    {32, 32, 0, 0, 0, 24, true},    // RG32F_D24
    {32, 32, 0, 0, 8, 24, true},    // RG32F_D24S8
    {8, 8, 8, 0, 0, 0, false},      // RGB8
    {8, 8, 8, 0, 0, 24, false},     // RGB8_D24
    {8, 8, 8, 0, 8, 24, false},     // RGB8_D24S8
    {8, 8, 8, 8, 0, 0, false},      // RGBA8
    {8, 8, 8, 8, 0, 24, false},     // RGBA8_D24
    {8, 8, 8, 8, 8, 24, false},     // RGBA8_D24S8
    {16, 16, 16, 16, 0, 0, true},   // RGBA16F
    {16, 16, 16, 16, 0, 24, true},  // RGBA16F_D24
    {16, 16, 16, 16, 8, 24, true},  // RGBA16F_D24S8
    {16, 16, 16, 16, 0, 0, true},   // RGBA16F_B
    {16, 16, 16, 16, 0, 24, true},  // RGBA16F_B_D24
    {16, 16, 16, 16, 8, 24, true},  // RGBA16F_B_D24S8
};
static_assert(std::size(kPredefined) == BufferFormat::RGBA16F_B_D24S8 + 1);

PredefinedRow const& predefinedRow(BufferFormat::tePredefined format)
{
    // Compared as unsigned, so a negative value is refused as well.
    if (static_cast<unsigned>(format) >= std::size(kPredefined))
        throw InternalException(kUnit, __LINE__, "Trying to construct an buffer-format not recognized by this method");
    return kPredefined[static_cast<unsigned>(format)];
}

} // namespace

BufferFormat::BufferFormat(unsigned red, unsigned green, unsigned blue, unsigned alpha,
                           unsigned stencil, unsigned depth, bool floatingPointColor)
    : nRedBits_(red), nGreenBits_(green), nBlueBits_(blue), nAlphaBits_(alpha),
      nStencilBits_(stencil), nDepthBits_(depth), isFloatingPointColor_(floatingPointColor)
{
}

BufferFormat::BufferFormat(tePredefined format)
{
    PredefinedRow const& row = predefinedRow(format);
    nRedBits_ = row.red;
    nGreenBits_ = row.green;
    nBlueBits_ = row.blue;
    nAlphaBits_ = row.alpha;
    nStencilBits_ = row.stencil;
    nDepthBits_ = row.depth;
    isFloatingPointColor_ = row.floatingPoint;
}

} // namespace ZYR::OGL

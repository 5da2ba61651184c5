/*
 * Holds a copy of GL's current-vertex and raster state as plain values. The constructor fills in
 * initial values and sizes both coordinate lists by the context's limit; CurrentState() starts
 * from such an object and overwrites the colour. Copies are independent of each other and of later
 * GL changes.
 */
#include "zyr_ogl/ogl/StateObject.h"

#include "zyr_core/Exception.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

namespace ZYR::OGL {

namespace {
// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/StateObject";
} // namespace

StateObject_2_0::StateObject_2_0()
    : currentColor_(1, 1, 1, 1), currentSecondaryColor_(0, 0, 0, 1), currentIndex_(1), maxTextureCoords_(0),
      currentNormal_(0, 0, 1), currentFogCoord_(0), currentRasterPosition_(0, 0, 0, 1), currentRasterDistance_(0),
      currentRasterColor_(1, 1, 1, 1), currentRasterIndex_(1), currentRasterPositionValid_(true), edgeFlag_(true),
      activeTexture_(0)
{
    GLint count = 0;
    // Should the query fail, count stays 0, both lists are empty and every index is refused.
    glGetIntegerv(GL_MAX_TEXTURE_COORDS, &count);
    maxTextureCoords_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(count));
    float4 const initial(0, 0, 0, 1);
    currentTextureCoords_.reserve(maxTextureCoords_);
    currentTextureCoords_.assign(maxTextureCoords_, initial);
    currentRasterTextureCoords_.reserve(maxTextureCoords_);
    currentRasterTextureCoords_.assign(maxTextureCoords_, initial);
}

StateObject_2_0::StateObject_2_0(StateObject_2_0 const& other) = default;

StateObject_2_0& StateObject_2_0::operator=(StateObject_2_0 const& other) = default;

StateObject_2_0::~StateObject_2_0() = default;

StateObject_2_0 StateObject_2_0::CurrentState()
{
    StateObject_2_0 state;
    // GL writes four floats from this address on, so float4 must keep its components contiguous
    // and in order.
    glGetFloatv(GL_CURRENT_COLOR, &state.currentColor_[0]);
    return state;
}

float4 StateObject_2_0::currentTextureCoords(std::uint64_t iTexture) const
{
    // With 8 coordinate sets, 0 to 7 pass and 8 throws; the vector's operator[] does no check of
    // its own.
    if (!(iTexture < maxTextureCoords()))
        throw InternalException(kUnit, __LINE__, "iTexture < maxTextureCoords()");
    return currentTextureCoords_[iTexture];
}

float4 StateObject_2_0::currentRasterTextureCoords(std::uint64_t iTexture) const
{
    // The same bound serves here because the constructor gives both lists the same length.
    if (!(iTexture < maxTextureCoords()))
        throw InternalException(kUnit, __LINE__, "iTexture < maxTextureCoords()");
    return currentRasterTextureCoords_[iTexture];
}

} // namespace ZYR::OGL

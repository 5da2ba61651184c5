#pragma once

#include "zyr_ogl/Export.h"

#include "zyr_core/Memory.h"
#include "zyr_core/Vector.h"

#include <cstdint>
#include <vector>

namespace ZYR::OGL {

// The OpenGL 2.0 current-vertex and raster state as a value: a default
// object holds GL's initial values, sized for the current context's number
// of texture-coordinate sets. It only reads GL; nothing applies it back.
class ZYR_OGL_API StateObject_2_0 {
public:
    // Needs a current context.
    StateObject_2_0();
    StateObject_2_0(StateObject_2_0 const& other);
    StateObject_2_0& operator=(StateObject_2_0 const& other);
    virtual ~StateObject_2_0();

    // A default object with the current colour read from GL; nothing else
    // is read.
    static StateObject_2_0 CurrentState();

    float4 currentColor() const { return currentColor_; }
    float4 currentSecondaryColor() const { return currentSecondaryColor_; }
    float currentIndex() const { return currentIndex_; }
    std::uint64_t maxTextureCoords() const { return maxTextureCoords_; }
    float4 currentTextureCoords(std::uint64_t iTexture) const;
    float3 currentNormal() const { return currentNormal_; }
    float currentFogCoord() const { return currentFogCoord_; }
    float4 currentRasterPosition() const { return currentRasterPosition_; }
    float currentRasterDistance() const { return currentRasterDistance_; }
    float4 currentRasterColor() const { return currentRasterColor_; }
    float currentRasterIndex() const { return currentRasterIndex_; }
    float4 currentRasterTextureCoords(std::uint64_t iTexture) const;
    bool currentRasterPositionValid() const { return currentRasterPositionValid_; }
    bool edgeFlag() const { return edgeFlag_; }
    std::uint64_t activeTexture() const { return activeTexture_; }

private:
    using Coordinates = std::vector<float4, ZYRAllocator<float4>>;

    float4 currentColor_;
    float4 currentSecondaryColor_;
    float currentIndex_;
    std::uint64_t maxTextureCoords_;
    Coordinates currentTextureCoords_;
    float3 currentNormal_;
    float currentFogCoord_;
    float4 currentRasterPosition_;
    float currentRasterDistance_;
    float4 currentRasterColor_;
    float currentRasterIndex_;
    Coordinates currentRasterTextureCoords_;
    bool currentRasterPositionValid_;
    bool edgeFlag_;
    std::uint64_t activeTexture_;
};

} // namespace ZYR::OGL

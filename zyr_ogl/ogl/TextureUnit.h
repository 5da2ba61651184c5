#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/AutoVector.h"

#include <cstdint>

namespace ZYR::OGL {

class Context;
class Library;

// One object per OpenGL texture unit, handed out by index from a class-wide
// list that library start-up builds and shut-down tears down.
// The list has no lock: Unit() must not overlap start-up or shut-down.
class ZYR_OGL_API TextureUnit {
public:
    static void initialize();
    static void terminate();

    // The list keeps owning the unit; the pointer stays valid until the next
    // start-up or shut-down of the list.
    static TextureUnit* Unit(unsigned unit);

    ~TextureUnit() = default;

private:
    friend class Library;

    explicit TextureUnit(std::uint64_t unit);

    static void Create(unsigned count);
    static void Create(Context* context);
    static void Destroy();
    static bool isInitialized();

    // Fills a new list with units 0 to count - 1 and swaps it in.
    static void fill(AutoVector<TextureUnit>& units, unsigned count);

    std::uint64_t nUnit_;

    static AutoVector<TextureUnit>* pavUnits_;
    static bool isInitialized_;
    static unsigned nMaxTextureUnit_;
};

} // namespace ZYR::OGL

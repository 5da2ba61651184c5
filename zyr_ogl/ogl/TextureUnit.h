#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/AutoVector.h"

#include <cstdint>

namespace ZYR::OGL {

class Context;
class Library;
class Texture1D;
class Texture2D;
class Texture2DArray;
class Texture3D;
class TextureRECT;

// One object per OpenGL texture unit, handed out by index from a class-wide
// list that library start-up builds and shut-down tears down.
// The list has no lock: Unit() must not overlap start-up or shut-down.
//
// A unit object does not select its unit: its operations act on the active
// texture unit of the current context. Select it first:
// TextureState::setActiveTextureUnit(i), then Unit(i)->bind(texture).
class ZYR_OGL_API TextureUnit {
public:
    enum Environment : int {
        ADD,
        BLEND,
        COMBINE,
        DECAL,
        MODULATE,
        REPLACE,
    };

    static unsigned Environment2GL(Environment environment);
    static Environment GL2Environment(unsigned token);

    static void initialize();
    static void terminate();

    // The list keeps owning the unit; the pointer stays valid until the next
    // start-up or shut-down of the list.
    static TextureUnit* Unit(unsigned unit);

    ~TextureUnit() = default;

    void bind(Texture1D const* tex1D) const;
    void bind(Texture2D const* tex2D) const;
    void bind(Texture3D const* tex3D) const;
    void bind(Texture2DArray const* tex) const;
    void bind(TextureRECT const* texRECT) const;

    // Fixed-function texturing of a target on the active unit.
    void enable1D() const;
    void enable2D() const;
    void enable3D() const;
    void enableRECT() const;
    void disable1D() const;
    void disable2D() const;
    void disable3D() const;
    void disableRECT() const;
    bool isEnabled1D() const;
    bool isEnabled2D() const;
    bool isEnabled3D() const;
    bool isEnabledRECT() const;

    // Binds the default texture (name 0) of a target.
    void bind1DDefault() const;
    void bind2DDefault() const;
    void bind2DArrayDefault() const;
    void bind3DDefault() const;
    void bindRECTDefault() const;

    // The texture environment mode of the active unit.
    void setEnv(Environment environment) const;

private:
    friend class Library;

    explicit TextureUnit(std::uint64_t unit);

    static void Create(unsigned count);
    static void Create(Context* context);
    static void Destroy();
    static bool isInitialized();

    // Refuses the unit operations before start-up built the list.
    void verifyActiveTexture() const;
    void enable(unsigned target) const;
    void disable(unsigned target) const;
    bool isEnabled(unsigned target) const;
    void bindName(unsigned target, unsigned name) const;

    // Fills an empty list with units 0 to count - 1; the callers swap it in.
    static void fill(AutoVector<TextureUnit>& units, unsigned count);

    std::uint64_t nUnit_;

    static AutoVector<TextureUnit>* pavUnits_;
    static bool isInitialized_;
    static unsigned nMaxTextureUnit_;
};

} // namespace ZYR::OGL

#include "zyr_ogl/ogl/TextureUnit.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/Texture1.h"
#include "zyr_ogl/ogl/Texture2.h"
#include "zyr_ogl/ogl/Texture3.h"
#include "zyr_ogl/ogl/internal/EnumTable.h"
#include "zyr_ogl/ogl/internal/Ownership.h"

#include "zyr_core/Exception.h"
#include "zyr_core/Memory.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <new>

namespace ZYR::OGL {

AutoVector<TextureUnit>* TextureUnit::pavUnits_ = nullptr;
bool TextureUnit::isInitialized_ = false;
unsigned TextureUnit::nMaxTextureUnit_ = 0;

namespace {

// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/TextureUnit";

constexpr unsigned environments[] = {GL_ADD, GL_BLEND, GL_COMBINE, GL_DECAL, GL_MODULATE, GL_REPLACE};

char const* const untranslatedEnvironment = "!\"Environment enums are not all properly translated.\"";

struct DestroyUnit {
    void operator()(TextureUnit* unit) const { ZYR::destroy(unit, kUnit, __LINE__); }
};

} // namespace

TextureUnit::TextureUnit(std::uint64_t unit) : nUnit_(unit)
{
}

void TextureUnit::initialize()
{
    if (pavUnits_ != nullptr)
        throw InternalException(kUnit, __LINE__, "!pavUnits_");
    pavUnits_ = internal::newTagged<AutoVector<TextureUnit>>(kUnit, __LINE__);
    isInitialized_ = true;
}

void TextureUnit::terminate()
{
    isInitialized_ = false;
    if (pavUnits_ == nullptr)
        throw InternalException(kUnit, __LINE__, "pavUnits_");
    ZYR::destroy(pavUnits_, kUnit, __LINE__);
    pavUnits_ = nullptr;
}

void TextureUnit::fill(AutoVector<TextureUnit>& units, unsigned count)
{
    units.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // Held until the list has taken it, so a failing append frees it.
        std::unique_ptr<TextureUnit, DestroyUnit> unit(new (MEMORY_TYPE_DEFAULT, kUnit, __LINE__) TextureUnit(i));
        if (!unit)
            throw std::bad_alloc();
        units.push_back(unit.get());
        unit.release();
    }
}

void TextureUnit::Create(unsigned count)
{
    if (!isInitialized())
        throw InternalException(kUnit, __LINE__, "isInitialized()");
    AutoVector<TextureUnit> units;
    fill(units, count);
    // The previous units leave with the local list.
    units.swap(*pavUnits_);
}

void TextureUnit::Create(Context* /*context*/)
{
    if (nMaxTextureUnit_ != 0)
        throw InternalException(kUnit, __LINE__, "0 == nMaxTextureUnit_");
    unsigned const count = ExtensionManager::Instance()->numberOfTextureUnits();
    AutoVector<TextureUnit> units;
    fill(units, count);
    // Resized before the count is noted, so a refused resize changes nothing.
    pavUnits_->resize(count, nullptr);
    nMaxTextureUnit_ = count;
    units.swap(*pavUnits_);
}

void TextureUnit::Destroy()
{
    if (!isInitialized())
        throw InternalException(kUnit, __LINE__, "isInitialized()");
    pavUnits_->clear();
    nMaxTextureUnit_ = 0;
}

bool TextureUnit::isInitialized()
{
    return isInitialized_;
}

TextureUnit* TextureUnit::Unit(unsigned unit)
{
    if (!isInitialized_)
        throw InternalException(kUnit, __LINE__, "isInitialized()");
    if (!(unit < ExtensionManager::Instance()->numberOfTextureUnits()))
        throw InternalException(kUnit, __LINE__, "unit < ExtensionManager::Instance()->numberOfTextureUnits()");
    if (pavUnits_ == nullptr)
        throw InternalException(kUnit, __LINE__, "pavUnits_");
    if (!(unit < (*pavUnits_).size()))
        throw InternalException(kUnit, __LINE__, "unit < (*pavUnits_).size()");
    return (*pavUnits_)[unit];
}

unsigned TextureUnit::Environment2GL(Environment environment)
{
    return internal::toGL(environments, environment, untranslatedEnvironment, kUnit, __LINE__);
}

TextureUnit::Environment TextureUnit::GL2Environment(unsigned token)
{
    return internal::fromGL<Environment>(environments, token, untranslatedEnvironment, kUnit, __LINE__);
}

void TextureUnit::verifyActiveTexture() const
{
    if (!isInitialized_)
        throw InternalException(kUnit, __LINE__, "TextureUnit::Create() was not called (Singleton not created.)");
}

void TextureUnit::bindName(unsigned target, unsigned name) const
{
    verifyActiveTexture();
    glBindTexture(target, name);
}

void TextureUnit::bind(Texture1D const* tex1D) const
{
    if (tex1D == nullptr)
        throw InternalException(kUnit, __LINE__, "Enforce tex1D != NULL");
    bindName(GL_TEXTURE_1D, tex1D->objectID());
}

void TextureUnit::bind(Texture2D const* tex2D) const
{
    if (tex2D == nullptr)
        throw InternalException(kUnit, __LINE__, "Enforce tex2D != NULL");
    bindName(GL_TEXTURE_2D, tex2D->objectID());
}

void TextureUnit::bind(Texture3D const* tex3D) const
{
    if (tex3D == nullptr)
        throw InternalException(kUnit, __LINE__, "Enforce tex3D != NULL");
    bindName(GL_TEXTURE_3D, tex3D->objectID());
}

void TextureUnit::bind(Texture2DArray const* tex) const
{
    if (tex == nullptr)
        throw InternalException(kUnit, __LINE__, "Enforce tex != NULL");
    bindName(GL_TEXTURE_2D_ARRAY, tex->objectID());
}

void TextureUnit::bind(TextureRECT const* texRECT) const
{
    if (texRECT == nullptr)
        throw InternalException(kUnit, __LINE__, "Enforce texRECT != NULL");
    bindName(GL_TEXTURE_RECTANGLE_ARB, texRECT->objectID());
}

void TextureUnit::enable(unsigned target) const
{
    verifyActiveTexture();
    glEnable(target);
}

void TextureUnit::disable(unsigned target) const
{
    verifyActiveTexture();
    glDisable(target);
}

bool TextureUnit::isEnabled(unsigned target) const
{
    verifyActiveTexture();
    return glIsEnabled(target) == GL_TRUE;
}

void TextureUnit::enable1D() const
{
    enable(GL_TEXTURE_1D);
}

void TextureUnit::enable2D() const
{
    enable(GL_TEXTURE_2D);
}

void TextureUnit::enable3D() const
{
    enable(GL_TEXTURE_3D);
}

void TextureUnit::enableRECT() const
{
    enable(GL_TEXTURE_RECTANGLE_ARB);
}

void TextureUnit::disable1D() const
{
    disable(GL_TEXTURE_1D);
}

void TextureUnit::disable2D() const
{
    disable(GL_TEXTURE_2D);
}

void TextureUnit::disable3D() const
{
    disable(GL_TEXTURE_3D);
}

void TextureUnit::disableRECT() const
{
    disable(GL_TEXTURE_RECTANGLE_ARB);
}

bool TextureUnit::isEnabled1D() const
{
    return isEnabled(GL_TEXTURE_1D);
}

bool TextureUnit::isEnabled2D() const
{
    return isEnabled(GL_TEXTURE_2D);
}

bool TextureUnit::isEnabled3D() const
{
    return isEnabled(GL_TEXTURE_3D);
}

bool TextureUnit::isEnabledRECT() const
{
    return isEnabled(GL_TEXTURE_RECTANGLE_ARB);
}

void TextureUnit::bind1DDefault() const
{
    bindName(GL_TEXTURE_1D, 0);
}

void TextureUnit::bind2DDefault() const
{
    bindName(GL_TEXTURE_2D, 0);
}

void TextureUnit::bind2DArrayDefault() const
{
    bindName(GL_TEXTURE_2D_ARRAY, 0);
}

void TextureUnit::bind3DDefault() const
{
    bindName(GL_TEXTURE_3D, 0);
}

void TextureUnit::bindRECTDefault() const
{
    bindName(GL_TEXTURE_RECTANGLE_ARB, 0);
}

void TextureUnit::setEnv(Environment environment) const
{
    verifyActiveTexture();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(Environment2GL(environment)));
}

} // namespace ZYR::OGL

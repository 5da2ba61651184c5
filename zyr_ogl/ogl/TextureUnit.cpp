#include "zyr_ogl/ogl/TextureUnit.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"

#include "zyr_core/Exception.h"
#include "zyr_core/Memory.h"

#include <memory>
#include <new>

namespace ZYR::OGL {

AutoVector<TextureUnit>* TextureUnit::pavUnits_ = nullptr;
bool TextureUnit::isInitialized_ = false;
unsigned TextureUnit::nMaxTextureUnit_ = 0;

namespace {

struct DestroyUnit {
    void operator()(TextureUnit* unit) const { ZYR::destroy(unit, __FILE__, __LINE__); }
};

} // namespace

TextureUnit::TextureUnit(std::uint64_t unit) : nUnit_(unit)
{
}

void TextureUnit::initialize()
{
    if (pavUnits_ != nullptr)
        ZYR_THROW_INTERNAL("!pavUnits_");
    pavUnits_ = new (MEMORY_TYPE_DEFAULT, __FILE__, __LINE__) AutoVector<TextureUnit>();
    if (pavUnits_ == nullptr)
        throw std::bad_alloc();
    isInitialized_ = true;
}

void TextureUnit::terminate()
{
    isInitialized_ = false;
    if (pavUnits_ == nullptr)
        ZYR_THROW_INTERNAL("pavUnits_");
    ZYR::destroy(pavUnits_, __FILE__, __LINE__);
    pavUnits_ = nullptr;
}

void TextureUnit::fill(AutoVector<TextureUnit>& units, unsigned count)
{
    units.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // Held until the list has taken it, so a failing append frees it.
        std::unique_ptr<TextureUnit, DestroyUnit> unit(new (MEMORY_TYPE_DEFAULT, __FILE__, __LINE__) TextureUnit(i));
        if (!unit)
            throw std::bad_alloc();
        units.push_back(unit.get());
        unit.release();
    }
}

void TextureUnit::Create(unsigned count)
{
    if (!isInitialized())
        ZYR_THROW_INTERNAL("isInitialized()");
    AutoVector<TextureUnit> units;
    fill(units, count);
    // The previous units leave with the local list.
    units.swap(*pavUnits_);
}

void TextureUnit::Create(Context* /*context*/)
{
    if (nMaxTextureUnit_ != 0)
        ZYR_THROW_INTERNAL("0 == nMaxTextureUnit_");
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
        ZYR_THROW_INTERNAL("isInitialized()");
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
        ZYR_THROW_INTERNAL("isInitialized()");
    if (!(unit < ExtensionManager::Instance()->numberOfTextureUnits()))
        ZYR_THROW_INTERNAL("unit < ExtensionManager::Instance()->numberOfTextureUnits()");
    if (pavUnits_ == nullptr)
        ZYR_THROW_INTERNAL("pavUnits_");
    if (!(unit < (*pavUnits_).size()))
        ZYR_THROW_INTERNAL("unit < (*pavUnits_).size()");
    return (*pavUnits_)[unit];
}

} // namespace ZYR::OGL

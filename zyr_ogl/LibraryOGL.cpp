#include "zyr_ogl/LibraryOGL.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/OpenGLInterceptor.h"
#include "zyr_ogl/extensionator/windows/wglInterceptor.h"
#include "zyr_ogl/ogl/ContextOffscreen_WIN_OS.h"
#include "zyr_ogl/ogl/Context_WIN_OS.h"
#include "zyr_ogl/ogl/TextureUnit.h"
#include "zyr_ogl/ogl/internal/Compose.h"
#include "zyr_ogl/ogl/internal/ContextBootstrap_WIN_OS.h"
#include "zyr_ogl/ogl/internal/CreationLock.h"
#include "zyr_ogl/ogl/internal/Ownership.h"

#include "zyr_core/CoreLibrary.h"
#include "zyr_core/Exception.h"

#include <algorithm>

namespace ZYR::OGL {

namespace {
constexpr char const* kUnit = "zyr_ogl/LibraryOGL";
} // namespace

bool Library::isInitialized_ = false;
Library::InitOptions Library::initOptions_;

bool Library::isInitialized()
{
    return isInitialized_;
}

void Library::undoStartUp(std::size_t firstNewManager, bool probeCached)
{
    // Best effort: the start-up failure is the one the caller sees.
    auto quietly = [](auto&& step) {
        try {
            step();
        } catch (...) {
        }
    };
    if (probeCached)
        quietly([] { Context::unInitializeWglCreateContextAttribsPtr(); });
    quietly([] {
        if (TextureUnit::isInitialized())
            TextureUnit::Destroy();
        TextureUnit::terminate();
    });
    auto& managers = ExtensionManager::perDeviceEM_;
    for (std::size_t i = firstNewManager; i < managers.size(); ++i)
        quietly([&managers, i] { internal::deleteTagged(std::exchange(managers[i], nullptr), kUnit, __LINE__); });
    managers.resize(std::min(firstNewManager, managers.size()));
    quietly([] {
        internal::deleteTagged(std::exchange(ExtensionManager::cachedNullExtMgrInstance, nullptr), kUnit,
                               __LINE__);
    });
}

std::size_t Library::beginStartUp()
{
    if (isInitialized_)
        throw InternalException(kUnit, __LINE__, "!isInitialized_");
    if (!Core::Library::isInitialized())
        throw InternalException(kUnit, __LINE__, "Core::Library::isInitialized()");

    TextureUnit::initialize();
    // Managers left by the older shut-down stay; only this start-up's go on failure.
    std::size_t const firstNewManager = ExtensionManager::perDeviceEM_.size();
    try {
        // The manager's own table may be what finds no memory.
        ExtensionManager* const nullManager = new (MEMORY_TYPE_DEFAULT, kUnit, __LINE__) ExtensionManager(nullptr);
        if (nullManager == nullptr)
            throw std::bad_alloc();
        ExtensionManager::cachedNullExtMgrInstance = nullManager;
    } catch (...) {
        undoStartUp(firstNewManager, false);
        throw;
    }
    return firstNewManager;
}

void Library::initialize(InitOptions const& options)
{
    std::size_t const firstNewManager = beginStartUp();
    bool probeCached = false;
    try {
        // Every attached output once, mirroring drivers left out.
        unsigned units = 0;
        for (DISPLAY_DEVICEA const& record : Context::desktopDisplayDevices()) {
            internal::ContextBootstrap bootstrap(record);
            bootstrap.makeCurrent();
            ExtensionManager* const extMan = ExtensionManager::Create(record);
            if (extMan == nullptr)
                throw InternalException(kUnit, __LINE__, "extMan");
            // Create handed the current context back to the bootstrap
            // context, so the count is read on this device.
            units = std::max(units, extMan->numberOfTextureUnits());
            // Destroyed while current: afterwards nothing is current.
        }

        Context::initializeWglCreateContextAttribsPtr();
        probeCached = true;
        TextureUnit::Create(units);
    } catch (...) {
        undoStartUp(firstNewManager, probeCached);
        throw;
    }
    initOptions_ = options;
    isInitialized_ = true;
}

void Library::initialize_DEPRECATED_2_5(Context* context, ExtensionManager::InitOptions const& /*options*/)
{
    std::size_t const firstNewManager = beginStartUp();
    try {
        if (context != nullptr) {
            context->makeCurrent();
            TextureUnit::Create(context);
            // Registering each offscreen context creates its device's
            // manager; the managers stay when the contexts go.
            for (DISPLAY_DEVICEA const& record : Context::desktopDisplayDevices())
                ContextOffscreen offscreen(record);
        }
        Context::initializeWglCreateContextAttribsPtr();
    } catch (...) {
        undoStartUp(firstNewManager, false);
        throw;
    }
    isInitialized_ = true;
}

void Library::terminate()
{
    // A refused shut-down changes nothing: every refusal is tested before
    // anything goes, in the order the steps below would meet them. Another
    // thread may still be drawing through the chains.
    wglInterceptor::expectDestroyable();
    OpenGLInterceptor::expectDestroyable();
    if (!isInitialized_)
        throw InternalException(kUnit, __LINE__, "isInitialized_");
    if (!Core::Library::isInitialized())
        throw InternalException(kUnit, __LINE__, "ZYR::Core::Library::isInitialized()");

    // Held to the end: a context is made and counted under this lock, so
    // none can appear between the count and the deletions below, which its
    // destructor would need (the managers and the per-context map).
    internal::CreationLock const lock;
    if (Context::nLiveContexts_ != 0)
        throw InternalException(
            kUnit, __LINE__,
            internal::compose("Every context the library made must be destroyed before terminate; still alive: ",
                              Context::nLiveContexts_)
                .c_str());

    // Each throws while a decorator is still pushed, as tested above.
    wglInterceptor::destroy();
    OpenGLInterceptor::destroy();
    if (TextureUnit::isInitialized())
        TextureUnit::Destroy();
    Context::unInitializeWglCreateContextAttribsPtr();
    TextureUnit::terminate();
    isInitialized_ = false;

    // No entry may name a manager deleted below, whether its context is
    // still alive or was wrapped and never unregistered.
    ExtensionManager::perContextMap_.clear();
    for (ExtensionManager*& manager : ExtensionManager::perDeviceEM_)
        internal::deleteTagged(std::exchange(manager, nullptr), kUnit, __LINE__);
    ExtensionManager::perDeviceEM_.clear();
    internal::deleteTagged(std::exchange(ExtensionManager::cachedNullExtMgrInstance, nullptr), kUnit, __LINE__);
}

void Library::terminate_DEPRECATED_2_5()
{
    if (!isInitialized_)
        throw InternalException(kUnit, __LINE__, "isInitialized_");
    if (!Core::Library::isInitialized())
        throw InternalException(kUnit, __LINE__, "Core::Library::isInitialized()");
    if (TextureUnit::isInitialized())
        TextureUnit::Destroy();
    Context::unInitializeWglCreateContextAttribsPtr();
    internal::deleteTagged(std::exchange(ExtensionManager::cachedNullExtMgrInstance, nullptr), kUnit, __LINE__);
    TextureUnit::terminate();
    isInitialized_ = false;
}

AutoInitializer::AutoInitializer(Library::InitOptions const& options) : isActive_(true), isDeprecated_(false)
{
    Library::initialize(options);
}

AutoInitializer::AutoInitializer(Context* context, ExtensionManager::InitOptions const& options)
    : isActive_(true), isDeprecated_(true)
{
    Library::initialize_DEPRECATED_2_5(context, options);
}

AutoInitializer::~AutoInitializer()
{
    if (!isActive_)
        return;
    try {
        if (isDeprecated_)
            Library::terminate_DEPRECATED_2_5();
        else
            Library::terminate();
    } catch (...) {
        // A destructor must not throw; the host that cares shuts down itself.
    }
}

void AutoInitializer::release()
{
    isActive_ = false;
}

} // namespace ZYR::OGL

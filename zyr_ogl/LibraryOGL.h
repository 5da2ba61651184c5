#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/InitOptions.h"
#include "zyr_ogl/extensionator/ExtensionManager.h"

#include <cstddef>

namespace ZYR::OGL {

class Context;

// Start-up and shut-down of the library. The host initialises the core
// library first, then calls initialize once, and terminate at the end; both
// run on one thread while nothing else uses the library.
class ZYR_OGL_API Library {
public:
    class ZYR_OGL_API InitOptions : public internal::InitOptionsFlags {
    };

    // Builds the texture-unit list, the extension manager for threads without
    // a current context and one manager per display device, and probes for
    // the 3.0 context-creation entry point. Afterwards no context is current
    // on the calling thread when a display device was visited. A start-up
    // that fails part way undoes what it did.
    static void initialize(InitOptions const& options);
    // The older start-up: options is not used; context, when given, is made
    // current and sizes the texture-unit list.
    static void initialize_DEPRECATED_2_5(Context* context, ExtensionManager::InitOptions const& options);

    // Every context the client made must be destroyed first. Destroys both
    // interceptor chains (which must be back to their error checkers), the
    // texture units and every extension manager, and forgets every
    // rendering context the managers served.
    static void terminate();
    // The older shut-down: keeps the interceptor chains and the per-device
    // managers, which the next start-up finds again.
    static void terminate_DEPRECATED_2_5();

    static bool isInitialized();

private:
    // The two preconditions, the texture-unit list and the manager for
    // threads without a current context; answers how many per-device
    // managers existed before.
    static std::size_t beginStartUp();
    static void undoStartUp(std::size_t firstNewManager, bool probeCached);

    static bool isInitialized_;
    static InitOptions initOptions_;
};

// Start-up and shut-down bound to an object's lifetime.
class ZYR_OGL_API AutoInitializer {
public:
    explicit AutoInitializer(Library::InitOptions const& options = Library::InitOptions());
    AutoInitializer(Context* context, ExtensionManager::InitOptions const& options);
    // Shuts down unless released; a failing shut-down is dropped.
    ~AutoInitializer();

    AutoInitializer(AutoInitializer const&) = delete;
    AutoInitializer& operator=(AutoInitializer const&) = delete;

    // The host shuts the library down itself.
    void release();

private:
    bool isActive_;
    bool isDeprecated_;
};

} // namespace ZYR::OGL

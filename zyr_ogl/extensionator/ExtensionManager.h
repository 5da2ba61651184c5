#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/InitOptions.h"
#include "zyr_ogl/extensionator/internal/CountedMap.h"
#include "zyr_ogl/extensionator/teExtension.h"
#include "zyr_ogl/extensionator/wglEntryPoints.h"

#include "zyr_core/Memory.h"

#include <windows.h>

#include <boost/shared_ptr.hpp>
#include <tbb/concurrent_hash_map.h>
#include <tbb/tbb_allocator.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace ZYR::OGL {

class Context;
class ContextOffscreen;
class ContextWindowed;
class ContextWrapped;
class FunctionTable;
class Library;

namespace internal {
// The function table of the calling thread's current context, as
// ExtensionManager::Instance()->table() answers it: the error checker's
// lookup on every call beyond OpenGL 1.1, kept short for the common case.
FunctionTable const& currentTable();
} // namespace internal

// What OpenGL offers on one display device: the version, the vendor, the set
// of supported versions and extensions, and the function table with the
// device's entry points. The library makes one manager per display device and
// one without a context, which serves threads that have no current context.
// A manager is filled once, while a context of its device is current.
class ZYR_OGL_API ExtensionManager {
public:
    class ZYR_OGL_API InitOptions : public internal::InitOptionsFlags {
    };

    enum teVendor : std::int32_t {
        VENDOR_UNKNOWN = 0,
        VENDOR_ATI = 1,
        VENDOR_NVIDIA = 2,
        VENDOR_INTEL = 3,
    };

    // Hash and equality of the per-context map: a handle hashes to its own value.
    struct ZYR_OGL_API HashCompare {
        static std::size_t hash(HGLRC const& handle)
        {
            return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(handle));
        }
        static bool equal(HGLRC const& a, HGLRC const& b) { return a == b; }
    };

    ~ExtensionManager();

    unsigned majorVersion() const { return nMajorVersion_; }
    unsigned minorVersion() const { return nMinorVersion_; }
    bool hasReleaseVersion() const { return nReleaseVersion_ != -1; }
    // Throws when the version string had no third number.
    unsigned releaseVersion() const;
    String additionalVersionInfo() const { return sAdditionalVersionInfo_; }
    teVendor vendor() const { return eVendor_; }
    bool supportsNonPowerOfTwoTextures() const { return isNonPowerOfTwoSupported_; }
    bool isSupported(teExtension token) const { return oExtensions_.count(token) != 0; }

    // Loads the entry points of one token again (GL first, then WGL); the set
    // of supported tokens does not change.
    bool initialize(teExtension token);

    // The version or GL extension token of a name (exact match), else
    // UNKNOWN_EXTENSION. Reads no member.
    teExtension nameToEnumGL(char const* name) const;
    // Runs the loader of a GL token (0 to 327) into this manager's table; false
    // without any request for every other value.
    bool initializeGL(teExtension token);
    // One loader per GL token, init_ and the token's name (init_GL_VERSION_1_2,
    // init_GL_ARB_multitexture): each asks for its token's entry points and
    // says whether it found them all; a token without entry points succeeds.
#include "zyr_ogl/extensionator/ExtensionManagerLoaders.inc"

    // The manager of the calling thread's current context.
    static ExtensionManager* Instance();
    FunctionTable const& table() const;

    // Capability queries. The first five ask this manager's own set; the
    // last four ask the set of the current context's manager, whatever
    // manager they are put to.
    bool supportsClampToEdge() const;
    bool supportsTexture3D() const;
    bool supportsMultiTexture() const;
    bool supportsDrawBuffers() const;
    bool supportsFloatingPointTextures() const;
    bool supports16BitFloat() const;
    bool supportsRenderToTexture() const;
    bool supportsRenderToTextureRectangle() const;
    bool supportsPixelBuffers() const;
    // Asks GL of the calling thread's current context, so a context of this
    // manager's device must be current.
    unsigned numberOfTextureUnits() const;

    // Whether textures of 16-bit and 32-bit floats filter linearly: from the
    // vendor and extensions where they tell, else by a render test on the
    // device, run once per manager and remembered (a failing test counts as
    // no). The test makes contexts of its own and puts the caller's back.
    bool supportsHalfFiltering();
    bool supportsFloatFiltering();

    // Always the defaults: nothing in the library writes them.
    static InitOptions const& initOptions();

private:
    friend class Library;
    friend class Context;
    friend class ContextWindowed;
    friend class ContextOffscreen;
    friend class ContextWrapped;
    friend FunctionTable const& internal::currentTable();

    using ExtensionSet = std::set<teExtension, std::less<teExtension>, ZYRAllocator<teExtension>>;
    using WordList = std::vector<String, ZYRAllocator<String>>;
    // Counted, so that Instance() can keep each thread's last answer for as
    // long as the map has not changed.
    using ContextMap = internal::CountedMap<tbb::concurrent_hash_map<
        HGLRC, ExtensionManager*, HashCompare, tbb::tbb_allocator<std::pair<HGLRC const, ExtensionManager*>>>>;

    // Detects version, vendor and extensions of the context's device and loads
    // its entry points, leaving that context current; null makes the manager
    // that supports nothing.
    explicit ExtensionManager(Context* context);
    ExtensionManager(ExtensionManager const&) = delete;
    ExtensionManager& operator=(ExtensionManager const&) = delete;

    static ExtensionManager* Create(DISPLAY_DEVICEA const& device);
    static void RegisterContext(Context& context);
    static void UnRegisterContext(Context& context);
    static ExtensionManager* nullExtensionManager();

    // The format test behind the filtering queries, without the caches and
    // letting failures through.
    bool testHalfFiltering();
    bool testFloatFiltering();

    static void TokenizeVersionString(String const& text, unsigned& major, unsigned& minor, int& release, String& info);
    static void TokenizeExtensionString(String const& text, WordList& words);

    ExtensionSet oExtensions_;
    unsigned nMajorVersion_;
    unsigned nMinorVersion_;
    int nReleaseVersion_;
    String sAdditionalVersionInfo_;
    teVendor eVendor_;
    bool isNonPowerOfTwoSupported_;
    bool isHalfFilteringTested_;
    bool isHalfFilteringSupported_;
    bool isFloatFilteringTested_;
    bool isFloatFilteringSupported_;
    boost::shared_ptr<FunctionTable> tableExt_;
    String sDeviceName_;

    static std::vector<ExtensionManager*> perDeviceEM_;
    static ContextMap perContextMap_;
    static ExtensionManager* cachedNullExtMgrInstance;
    static InitOptions oInitOptions_;
};

} // namespace ZYR::OGL

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/FunctionTable.h"
#include "zyr_ogl/extensionator/internal/ExtensionNames.h"
#include "zyr_ogl/LibraryOGL.h"
#include "zyr_ogl/ogl/Context_WIN_OS.h"
#include "zyr_ogl/ogl/ContextWrapped.h"
#include "zyr_ogl/ogl/internal/ContextBootstrap_WIN_OS.h"
#include "zyr_ogl/ogl/internal/CreationLock.h"

#include "zyr_core/Exception.h"

#include <GL/gl.h>

#include <sstream>

// The WGL extension entry points, process-wide.
#define ZYR_WGL_DEFINE_ENTRY_POINT(token, name, result, params) result(*_wcgm##name) params = nullptr;
ZYR_WGL_ENTRY_POINTS(ZYR_WGL_DEFINE_ENTRY_POINT)
#undef ZYR_WGL_DEFINE_ENTRY_POINT

namespace ZYR::OGL {

namespace {

constexpr char const* kUnit = "zyr_ogl/extensionator/ExtensionManager";

constexpr GLenum kMaxTextureImageUnits = 0x8872;
constexpr GLenum kMaxTextureUnits = 0x84E2;

// One row per WGL extension function: its token, the name asked of
// wglGetProcAddress and how the answer is stored in its variable (through
// void (*)(), the one function pointer type every other converts to without
// a warning).
struct WglEntryPoint {
    teExtension token;
    char const* name;
    void (*store)(PROC address);
};

#define ZYR_WGL_ENTRY_POINT_ROW(token, name, result, params)                                                           \
    {token, "wgl" #name, [](PROC address) {                                                                          \
         _wcgm##name = reinterpret_cast<result(*) params>(reinterpret_cast<void (*)()>(address));                     \
     }},
WglEntryPoint const kWglEntryPoints[] = {ZYR_WGL_ENTRY_POINTS(ZYR_WGL_ENTRY_POINT_ROW)};
#undef ZYR_WGL_ENTRY_POINT_ROW

constexpr unsigned kFirstWglToken = 328;
constexpr unsigned kLastWglToken = 366;

// Loads the variables of one WGL token: every function of the token is asked
// for, in order, and stored also when it is null. True when all were found;
// true without any request for the WGL tokens that have no functions; false
// without any request for every token outside the WGL range.
bool initializeWGL(teExtension token)
{
    if (static_cast<unsigned>(token) - kFirstWglToken > kLastWglToken - kFirstWglToken)
        return false;
    bool allFound = true;
    for (WglEntryPoint const& entry : kWglEntryPoints) {
        if (entry.token != token)
            continue;
        PROC const address = wglGetProcAddress(entry.name);
        entry.store(address);
        allFound = allFound && address != nullptr;
    }
    return allFound;
}

// The driver may answer null (for example without a usable context): that
// reads as an empty string.
String glString(GLenum name)
{
    GLubyte const* text = glGetString(name);
    return text != nullptr ? String(reinterpret_cast<char const*>(text)) : String();
}

using VersionStream = std::basic_stringstream<char, std::char_traits<char>, ZYRAllocator<char>>;

// Reads one number from the shared stream after appending the piece; a failed
// extraction leaves the output as it was.
template <class Number>
void readNumber(VersionStream& stream, String const& piece, Number& out)
{
    stream.clear();
    stream << piece;
    Number value{};
    if (stream >> value)
        out = value;
}

// The calling thread's last successful lookup of a context: the context (not
// null once filled), its manager, the manager's table and the map's count
// before the find. Plain data with a constant initialiser, so reading it
// needs no guard; the default thread-local model, so that a host may load
// the library late (dlopen) and still have room for it.
struct LastLookup {
    HGLRC context;
    ExtensionManager* manager;
    FunctionTable const* table;
    std::uint64_t generation;
};
thread_local LastLookup tLastLookup = {nullptr, nullptr, nullptr, 0};

} // namespace

std::vector<ExtensionManager*> ExtensionManager::perDeviceEM_;
ExtensionManager::ContextMap ExtensionManager::perContextMap_;
ExtensionManager* ExtensionManager::cachedNullExtMgrInstance = nullptr;
ExtensionManager::InitOptions ExtensionManager::oInitOptions_;

ExtensionManager::ExtensionManager(Context* context)
    : oExtensions_()
    , nMajorVersion_(0)
    , nMinorVersion_(0)
    , nReleaseVersion_(-1)
    , sAdditionalVersionInfo_()
    , eVendor_(VENDOR_UNKNOWN)
    , isNonPowerOfTwoSupported_(false)
    , isHalfFilteringTested_(false)
    , isHalfFilteringSupported_(false)
    , isFloatFilteringTested_(false)
    , isFloatFilteringSupported_(false)
    , tableExt_()
    , sDeviceName_()
{
    // Value-initialised: every entry null before any loader runs.
    void* block = allocRaw(sizeof(FunctionTable), kUnit, __LINE__);
    tableExt_.reset(::new (block) FunctionTable(), ZYRDeleter<FunctionTable>());

    if (context == nullptr)
        return;
    sDeviceName_ = context->deviceName();
    context->makeCurrent();

    String const vendorText = glString(GL_VENDOR);
    if (vendorText.find("ATI") != String::npos)
        eVendor_ = VENDOR_ATI;
    else if (vendorText.find("NVIDIA") != String::npos)
        eVendor_ = VENDOR_NVIDIA;
    else if (vendorText.find("Intel") != String::npos)
        eVendor_ = VENDOR_INTEL;

    TokenizeVersionString(glString(GL_VERSION), nMajorVersion_, nMinorVersion_, nReleaseVersion_,
                          sAdditionalVersionInfo_);
    String const extensionText = glString(GL_EXTENSIONS);

    auto tryToken = [this](teExtension token) {
        if (initializeGL(token))
            oExtensions_.insert(token);
    };

    // The reported version and every lower one down to 1.2 are tried, each on
    // its own; versions above 3.0 count as 3.0.
    bool cascade = false;
    if (nMajorVersion_ >= 3) {
        nMajorVersion_ = 3;
        nMinorVersion_ = 0;
        tryToken(OPEN_GL_3_0);
        cascade = true;
    }
    struct VersionStep {
        unsigned major;
        unsigned minor;
        teExtension token;
    };
    static VersionStep const kSteps[] = {
        {2, 1, OPEN_GL_2_1}, {2, 0, OPEN_GL_2_0}, {1, 5, OPEN_GL_1_5},
        {1, 4, OPEN_GL_1_4}, {1, 3, OPEN_GL_1_3}, {1, 2, OPEN_GL_1_2},
    };
    for (VersionStep const& step : kSteps) {
        if (cascade || (nMajorVersion_ == step.major && nMinorVersion_ == step.minor)) {
            tryToken(step.token);
            cascade = true;
        }
    }

    WordList words;
    TokenizeExtensionString(extensionText, words);
    for (String const& word : words) {
        teExtension const token = nameToEnumGL(word.c_str());
        if (token != UNKNOWN_EXTENSION)
            tryToken(token);
    }

    if (initializeWGL(WGL_ARB_EXTENSIONS_STRING)) {
        char const* wglText = _wcgmGetExtensionsStringARB(wglGetCurrentDC());
        WordList wglWords;
        TokenizeExtensionString(wglText != nullptr ? String(wglText) : String(), wglWords);
        for (String const& word : wglWords) {
            teExtension const token = internal::nameToEnumWGL(word.c_str());
            if (token != UNKNOWN_EXTENSION && initializeWGL(token))
                oExtensions_.insert(token);
        }
    }

    bool const npotExtension = isSupported(GL_ARB_TEXTURE_NON_POWER_OF_TWO);
    isNonPowerOfTwoSupported_ = eVendor_ == VENDOR_NVIDIA ? npotExtension : npotExtension || isSupported(OPEN_GL_2_0);
}

ExtensionManager::~ExtensionManager() = default;

unsigned ExtensionManager::releaseVersion() const
{
    if (nReleaseVersion_ == -1)
        throw InternalException(kUnit, __LINE__, "nReleaseVersion_ != -1");
    return static_cast<unsigned>(nReleaseVersion_);
}

teExtension ExtensionManager::nameToEnumGL(char const* name) const
{
    return internal::nameToEnumGL(name);
}

bool ExtensionManager::initialize(teExtension token)
{
    if (initializeGL(token))
        return true;
    return initializeWGL(token);
}

ExtensionManager* ExtensionManager::Instance()
{
    // One question to WGL serves both steps: the answer cannot change in between.
    HGLRC const current = wglGetCurrentContext();
    if (current == nullptr && Library::isInitialized())
        return cachedNullExtMgrInstance;

    // The same context and an unchanged map make the same find, so its answer
    // is reused. Only finds that succeeded for a context are remembered: a
    // miss throws anyway, and the answer for no context depends on start-up
    // too. The count is loaded before the find, so a change made meanwhile
    // only makes the next call search again.
    LastLookup& last = tLastLookup;
    std::uint64_t const generation = perContextMap_.generation();
    if (current != nullptr && current == last.context && generation == last.generation)
        return last.manager;
    {
        ContextMap::const_accessor entry;
        if (perContextMap_.find(entry, current)) {
            ExtensionManager* const manager = entry->second;
            if (current != nullptr)
                last = LastLookup{current, manager, manager->tableExt_.get(), generation};
            return manager;
        }
    }
    throw InternalException(kUnit, __LINE__, "currentContext either not created with ZYR::OGL");
}

FunctionTable const& internal::currentTable()
{
    // The hit path of Instance() and table(): one compare with the thread's
    // last lookup. Anything else (another context, a changed map, no context,
    // a manager without a table) takes the whole path, which also throws.
    HGLRC const current = wglGetCurrentContext();
    LastLookup const& last = tLastLookup;
    if (current != nullptr && current == last.context
        && ExtensionManager::perContextMap_.generation() == last.generation && last.table != nullptr)
        return *last.table;
    return ExtensionManager::Instance()->table();
}

FunctionTable const& ExtensionManager::table() const
{
    if (tableExt_.get() == nullptr)
        throw InternalException(kUnit, __LINE__, "tableExt_.get() != 0");
    return *tableExt_;
}

ExtensionManager* ExtensionManager::Create(DISPLAY_DEVICEA const& device)
{
    // Two threads that find no manager for one device make one between them.
    internal::CreationLock const lock;
    // Declared first, so the bootstrap context is gone before the caller's
    // current context is put back.
    ScopedContextWrapper guard;
    internal::ContextBootstrap bootstrap(device);
    bootstrap.makeCurrent();

    String const name = bootstrap.deviceName();
    for (ExtensionManager* manager : perDeviceEM_) {
        if (manager->sDeviceName_ == name)
            return manager;
    }
    // A failed allocation answers null; the callers report it.
    ExtensionManager* manager = new (MEMORY_TYPE_DEFAULT, kUnit, __LINE__) ExtensionManager(&bootstrap);
    if (manager == nullptr)
        return nullptr;
    try {
        perDeviceEM_.push_back(manager);
    } catch (...) {
        destroy(manager, kUnit, __LINE__);
        throw;
    }
    return manager;
}

void ExtensionManager::RegisterContext(Context& context)
{
    internal::CreationLock const lock;
    String const name = context.deviceName();
    ExtensionManager* instance = nullptr;
    for (ExtensionManager* manager : perDeviceEM_) {
        if (manager->sDeviceName_ == name) {
            instance = manager;
            break;
        }
    }
    if (instance == nullptr) {
        instance = Create(context.displayDevice());
        if (instance == nullptr)
            throw InternalException(kUnit, __LINE__, "Enforce pInstance != NULL");
    }
    // An entry that exists already keeps its manager.
    perContextMap_.insert(context.renderContext(), instance);
}

void ExtensionManager::UnRegisterContext(Context& context)
{
    internal::CreationLock const lock;
    if (!perContextMap_.erase(context.renderContext()))
        throw InternalException(kUnit, __LINE__, "found");
}

ExtensionManager* ExtensionManager::nullExtensionManager()
{
    return cachedNullExtMgrInstance;
}

void ExtensionManager::TokenizeVersionString(String const& text, unsigned& major, unsigned& minor, int& release,
                                             String& info)
{
    release = -1;
    info.clear();
    // Without a "." there is no version to split: it stays 0.0.
    String::size_type const p = text.find('.');
    if (p == String::npos)
        return;
    VersionStream stream;
    readNumber(stream, text.substr(0, p), major);
    String::size_type q = text.find_first_of(" .", p + 1);
    readNumber(stream, text.substr(p + 1, q == String::npos ? String::npos : q - (p + 1)), minor);
    if (q == String::npos)
        return;
    if (text[q] == '.') {
        String::size_type const r = text.find(' ', q + 1);
        readNumber(stream, text.substr(q + 1, r == String::npos ? String::npos : r - (q + 1)), release);
        if (r == String::npos)
            return;
        q = r;
    }
    info = text.substr(q + 1);
}

void ExtensionManager::TokenizeExtensionString(String const& text, WordList& words)
{
    String::size_type start = text.find_first_not_of(' ');
    while (start != String::npos) {
        String::size_type const end = text.find(' ', start);
        words.push_back(text.substr(start, end == String::npos ? String::npos : end - start));
        start = end == String::npos ? String::npos : text.find_first_not_of(' ', end);
    }
}

bool ExtensionManager::supportsClampToEdge() const
{
    return isSupported(OPEN_GL_1_2);
}

bool ExtensionManager::supportsTexture3D() const
{
    return isSupported(OPEN_GL_1_2) || isSupported(GL_EXT_TEXTURE3D);
}

bool ExtensionManager::supportsMultiTexture() const
{
    return isSupported(OPEN_GL_1_3) || isSupported(GL_ARB_MULTITEXTURE);
}

bool ExtensionManager::supportsDrawBuffers() const
{
    return isSupported(OPEN_GL_2_0) || isSupported(GL_ARB_DRAW_BUFFERS);
}

bool ExtensionManager::supportsFloatingPointTextures() const
{
    return isSupported(GL_ARB_TEXTURE_FLOAT) || isSupported(GL_ATI_TEXTURE_FLOAT) || isSupported(GL_APPLE_FLOAT_PIXELS);
}

bool ExtensionManager::supports16BitFloat() const
{
    ExtensionManager const* current = Instance();
    return current->isSupported(GL_ARB_HALF_FLOAT_PIXEL) || current->isSupported(GL_APPLE_FLOAT_PIXELS);
}

bool ExtensionManager::supportsRenderToTexture() const
{
    return Instance()->isSupported(WGL_ARB_RENDER_TEXTURE);
}

bool ExtensionManager::supportsRenderToTextureRectangle() const
{
    return Instance()->isSupported(WGL_NV_RENDER_TEXTURE_RECTANGLE);
}

bool ExtensionManager::supportsPixelBuffers() const
{
    ExtensionManager const* current = Instance();
    return current->isSupported(WGL_ARB_PIXEL_FORMAT) && current->isSupported(WGL_ARB_PBUFFER);
}

unsigned ExtensionManager::numberOfTextureUnits() const
{
    GLint units = 0;
    if (isSupported(GL_ARB_FRAGMENT_PROGRAM)) {
        glGetIntegerv(kMaxTextureImageUnits, &units);
        return static_cast<unsigned>(units);
    }
    if (supportsMultiTexture()) {
        glGetIntegerv(kMaxTextureUnits, &units);
        return static_cast<unsigned>(units);
    }
    return 1;
}

ExtensionManager::InitOptions const& ExtensionManager::initOptions()
{
    return oInitOptions_;
}

} // namespace ZYR::OGL

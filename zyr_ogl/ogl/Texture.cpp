/*
 * Holds what the texture families share: translation between the class's enums and GL tokens, size
 * arithmetic, checks on transfer arguments, and helpers that change GL state and put it back. The
 * constructor only generates a name and records the sizes; it neither binds the texture nor
 * allocates storage. Parameter setters act on whatever is bound to the texture's target on the
 * active unit, so the texture has to be bound first. Transfer helpers come in pairs: a pushed
 * pixel-store state needs a pop, and a buffer binding returned by a bindFor method goes back
 * through restoreBufferBinding().
 */
#include "zyr_ogl/ogl/Texture.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/TokenName.h"
#include "zyr_ogl/ogl/Buffer.h"
#include "zyr_ogl/ogl/internal/Compose.h"
#include "zyr_ogl/ogl/internal/EnumTable.h"
#include "zyr_ogl/ogl/internal/GLValues.h"
#include "zyr_ogl/ogl/internal/TableEntry.h"
#include "zyr_ogl/ogl/internal/TextureTables.h"

#include "zyr_core/Exception.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace ZYR::OGL {

namespace {
// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/Texture";
} // namespace

using namespace internal::texture_tables;

// Defines both directions of one enum's translation from a single table, so the two cannot drift
// apart. __LINE__ expands to the line where the macro is used, not to a line in this definition.
#define ZYR_OGL_TRANSLATORS(Enum, rows, text)                                                                \
    unsigned Texture::Enum##2GL(Enum value)                                                                  \
    {                                                                                                        \
        return internal::toGL(rows, value, text, kUnit, __LINE__);                                        \
    }                                                                                                        \
    Texture::Enum Texture::GL2##Enum(unsigned token)                                                         \
    {                                                                                                        \
        return internal::fromGL<Enum>(rows, token, text, kUnit, __LINE__);                                \
    }

// Target and TargetBinding share one message text; the line number in the exception tells them
// apart.
ZYR_OGL_TRANSLATORS(Filter, filters, "!\"Filter enums are not all properly translated.\"")
ZYR_OGL_TRANSLATORS(InternalFormat, internalFormats, "!\"InternalFormat enums are not all properly translated.\"")
ZYR_OGL_TRANSLATORS(Format, formats, "!\"Format enums are not all properly translated.\"")
ZYR_OGL_TRANSLATORS(Type, types, "!\"Type enums are not all properly translated.\"")
ZYR_OGL_TRANSLATORS(WrapMode, wrapModes, "!\"WrapMode enums are not all properly translated.\"")
ZYR_OGL_TRANSLATORS(PixelStoreMode, pixelStoreModes, "!\"PixelStoreMode enums are not all properly translated.\"")
ZYR_OGL_TRANSLATORS(Target, targets, "!\"Target enums are not all properly translated.\"")
ZYR_OGL_TRANSLATORS(TargetBinding, targetBindings, "!\"Target enums are not all properly translated.\"")

#undef ZYR_OGL_TRANSLATORS

namespace {

char const* const notSized = "InternalFormat enums are not all properly sized.";

// Validates a pixel-transfer row alignment before anything is pushed.
void requireRowAlignment(unsigned alignment)
{
    // The alignment is the byte multiple at which each pixel row starts: with 4, a row of 5
    // three-byte pixels takes 16 bytes instead of 15.
    if (alignment != 1 && alignment != 2 && alignment != 4 && alignment != 8)
        throw InternalException(kUnit, __LINE__, "Invalid row byte alignment (must be of 1, 2, 4, or 8).");
}

} // namespace

Texture::Texture(Target target, TargetBinding binding, InternalFormat internalFormat, std::uint64_t width,
                 std::uint64_t height, std::uint64_t depth)
    : Object(Target2GL(target), TargetBinding2GL(binding)), internalFormat_(internalFormat), nWidth_(width),
      nHeight_(height), nDepth_(depth), nSizeInBytes_(-1)
{
    // Every family hands its sizes to GL as 32-bit values.
    internal::requireInt32(width, "width", kUnit, __LINE__);
    // These checks run before glGenTextures, so a refused size leaves no texture name behind.
    internal::requireInt32(height, "height", kUnit, __LINE__);
    internal::requireInt32(depth, "depth", kUnit, __LINE__);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        throw InternalException(kUnit, __LINE__, "Texture:: contructor failed to allocate new GPU texture resource");
    n_ObjectID = name;
}

Texture::~Texture()
{
    GLuint const name = n_ObjectID;
    // If the name space is not current the name is not deleted, as it could denote a different
    // texture in the current context.
    if (isNameSpaceCurrent())
        glDeleteTextures(1, &name);
}

// Each level halves the size, rounding down and without a floor of 1: a width of 5 gives 5, 2, 1,
// 0. Levels from 64 on are answered separately because shifting a 64-bit value that far is
// undefined.
std::uint64_t Texture::width(unsigned level) const
{
    return level < 64 ? nWidth_ >> level : 0;
}

std::uint64_t Texture::height(unsigned level) const
{
    // A 1-D array holds its layers as the height, and every level keeps them
    // all.
    if (target() == GL_TEXTURE_1D_ARRAY)
        return nHeight_;
    return level < 64 ? nHeight_ >> level : 0;
}

std::uint64_t Texture::depth(unsigned level) const
{
    return level < 64 ? nDepth_ >> level : 0;
}

std::uint64_t Texture::channels() const
{
    return Channels(internalFormat_);
}

// Computed on first use and then kept, with -1 meaning not yet known. If SizeInBytes() throws, the
// -1 stays and the next call tries again. The figure covers the base level only.
std::int64_t Texture::sizeInBytes() const
{
    if (nSizeInBytes_ == -1)
        nSizeInBytes_ = static_cast<std::int64_t>(SizeInBytes(internalFormat_, nWidth_, nHeight_, nDepth_));
    return nSizeInBytes_;
}

void Texture::setFilter(Filter min, Filter mag)
{
    glTexParameteri(target(), GL_TEXTURE_MIN_FILTER, static_cast<GLint>(Filter2GL(min)));
    glTexParameteri(target(), GL_TEXTURE_MAG_FILTER, static_cast<GLint>(Filter2GL(mag)));
}

void Texture::setBorderColor(float const* color)
{
    internal::requirePointer(color, "Enforce color != NULL", kUnit, __LINE__);
    glTexParameterfv(target(), GL_TEXTURE_BORDER_COLOR, color);
}

void Texture::enableAutoMIPGeneration(bool enable)
{
    glTexParameteri(target(), GL_GENERATE_MIPMAP, enable ? 1 : 0);
}

std::uint64_t Texture::Channels(InternalFormat internalFormat)
{
    return internal::rowOf(internalFormats, internalFormat, notSized, kUnit, __LINE__).channels;
}

std::uint64_t Texture::Channels(Format format)
{
    return internal::rowOf(formats, format, notSized, kUnit, __LINE__).channels;
}

std::uint64_t Texture::SizeInBytes(InternalFormat internalFormat, std::uint64_t width, std::uint64_t height,
                                   std::uint64_t depth)
{
    InternalFormatRow const& row = internal::rowOf(internalFormats, internalFormat, notSized, kUnit, __LINE__);
    // The table can list a format without a byte size; a product with 0 would pass for an empty
    // image, so this throws instead.
    if (row.bytesPerChannel == 0) {
        std::string const text =
            std::string("Texture::SizeInBytes Unknown color channels for format ") + TokenName(row.token);
        throw InternalException(kUnit, __LINE__, text.c_str());
    }
    // An unused dimension must be passed as 1, since 0 makes the whole product 0. Four channels of
    // one byte at 256 x 256 x 1 give 262144.
    return row.channels * row.bytesPerChannel * width * height * depth;
}

// The first three targets need no extension. A target not listed here, such as a cube map, is
// reported as unsupported.
bool Texture::IsTargetSupported(unsigned target)
{
    switch (target) {
    case GL_TEXTURE_1D:
    case GL_TEXTURE_2D:
    case GL_TEXTURE_3D:
        return true;
    case GL_TEXTURE_RECTANGLE_ARB:
        return ExtensionManager::Instance()->isSupported(GL_ARB_TEXTURE_RECTANGLE);
    case GL_TEXTURE_1D_ARRAY:
    case GL_TEXTURE_2D_ARRAY:
        return ExtensionManager::Instance()->isSupported(GL_EXT_TEXTURE_ARRAY);
    default:
        return false;
    }
}

// The extension settles it at any version. Without it, 1.3 gives false, 1.4 and every 2.x give
// true, and 3.0 gives false.
bool Texture::supportsAutoMIPGeneration()
{
    ExtensionManager const* const manager = ExtensionManager::Instance();
    if (manager->isSupported(GL_SGIS_GENERATE_MIPMAP))
        return true;
    if (manager->majorVersion() == 1)
        return manager->minorVersion() >= 4;
    return manager->majorVersion() == 2;
}

// Sets how GL writes rows into client memory or a pack buffer. The alignment is checked before the
// push, so a throw leaves the attribute stack balanced; after success the caller owes one
// popPixelTransferModes().
void Texture::pushAndSetReadbackByteAlignment(unsigned alignment)
{
    requireRowAlignment(alignment);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, static_cast<GLint>(alignment));
}

// The upload counterpart: it sets how GL reads rows from the source. The pushed group holds both
// pack and unpack settings, so the same pop undoes either call.
void Texture::pushAndSetTransferByteAlignment(unsigned alignment)
{
    requireRowAlignment(alignment);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, static_cast<GLint>(alignment));
}

void Texture::popPixelTransferModes()
{
    glPopClientAttrib();
}

// Pops at scope end, also when an exception passes through. Create the guard only after a
// successful push, or it pops a state it does not own.
Texture::PixelStorePop::~PixelStorePop()
{
    popPixelTransferModes();
}

// The caller reads the old binding and passes it as saved; it must be fetched before this
// constructor runs, because the bind here replaces it.
Texture::ScopedBind::ScopedBind(unsigned target, unsigned saved, unsigned name) : target_(target), saved_(saved)
{
    glBindTexture(target, name);
}

// glBindTexture acts on the active texture unit, so the unit that was active at construction must
// be active again here.
Texture::ScopedBind::~ScopedBind()
{
    glBindTexture(target_, saved_);
}

// The file and line are the caller's, so the exception points at the transfer that was given the
// bad type.
std::uint64_t Texture::pixelTypeBytes(Type type, char const* file, int line)
{
    unsigned const bytes =
        internal::rowOf(types, type, "!\"Type enums are not all properly translated.\"", file, line).bytesPerChannel;
    if (bytes == 0)
        throw InternalException(file, line,
                                (std::string("pixelDataSize: Unknown type ") + TokenName(Type2GL(type))).c_str());
    return bytes;
}

// Converts the buffer to its pack role if needed, then binds it and returns the earlier binding.
// The conversion comes before the query, so that the binding is read with the buffer already in
// the role it is bound in.
unsigned Texture::bindForPack(Buffer* buffer)
{
    if (!buffer->isPackBuffer())
        buffer->convertToPackBuffer();
    unsigned const saved = buffer->getBoundID();
    buffer->bind();
    return saved;
}

unsigned Texture::bindForUnpack(Buffer* buffer)
{
    if (!buffer->isUnpackBuffer())
        buffer->convertToUnpackBuffer();
    unsigned const saved = buffer->getBoundID();
    buffer->bind();
    return saved;
}

// Uses the buffer's present target, so the buffer must not be converted to another role between
// the bindFor call and this one.
void Texture::restoreBufferBinding(Buffer const* buffer, unsigned saved)
{
    ZYR_OGL_TABLE(glBindBuffer)(buffer->target(), saved);
}

void Texture::requireUnmapped(Buffer const* buffer, char const* file, int line)
{
    if (buffer->isMapped())
        throw InternalException(file, line, "Pixel Buffer Object cannot be memory mapped during data transfer");
}

void Texture::requireUploadSource(Buffer const* buffer, std::uint64_t offset, char const* file, int line)
{
    // The offset must lie inside the buffer: for a size of 16, 0 to 15 pass and 16 throws. An
    // empty buffer refuses even offset 0.
    if (!(offset < buffer->size()))
        throw InternalException(
            file, line,
            internal::compose("offset(", offset, ") is greater than pixel buffer object size", buffer->size())
                .c_str());
    requireUnmapped(buffer, file, line);
}

// Runs in three passes, so the error reported does not depend on the order of the extents: any
// zero size comes first, then a negative level, then a size above its limit. A size equal to its
// limit passes.
void Texture::checkExtents(std::initializer_list<Extent> extents, int level, char const* file, int line)
{
    for (Extent const& extent : extents) {
        if (extent.size == 0)
            throw InternalException(file, line, extent.zeroText);
    }
    if (level < 0)
        throw InternalException(file, line, "a negative texture image mip-map level supplied");
    for (Extent const& extent : extents) {
        // The texts are joined around the numbers, for example "width(300) is greater than width
        // of image (256) ".
        if (extent.size > extent.limit)
            throw InternalException(
                file, line,
                internal::compose(extent.opening, extent.size, extent.middle, extent.limit, ") ").c_str());
    }
}

void Texture::checkRectangle(std::uint64_t width, std::uint64_t height, char const* widthZero,
                              char const* heightZero, int level, char const* file, int line) const
{
    // The explicit this-> is required, as the parameters width and height hide the methods of the
    // same name.
    checkExtents({{width, this->width(0), widthZero, "width(", ") is greater than width of image ("},
                  {height, this->height(0), heightZero, "height(", ") is greater than height of image ("}},
                 level, file, line);
}

Texture::WrapMode Texture::defaultWrapMode()
{
    return ExtensionManager::Instance()->supportsClampToEdge() ? CLAMP_TO_EDGE : CLAMP;
}

namespace TextureState {

void setActiveTextureUnit(unsigned unit)
{
    ZYR_OGL_TABLE(glActiveTextureARB)(GL_TEXTURE0 + unit);
}

unsigned activeTextureUnit()
{
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // GL reports the active unit as a token, not an index: GL_TEXTURE3 becomes 3, the value
    // setActiveTextureUnit() takes.
    return static_cast<unsigned>(active) - GL_TEXTURE0;
}

bool IsTargetSupported(unsigned target)
{
    return Texture::IsTargetSupported(target);
}

bool supportsNonPowerOfTwo()
{
    return ExtensionManager::Instance()->supportsNonPowerOfTwoTextures();
}

} // namespace TextureState

} // namespace ZYR::OGL

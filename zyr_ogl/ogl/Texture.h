#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/Object.h"

#include <cstdint>
#include <initializer_list>

namespace ZYR::OGL {

class Buffer;

// Base of every texture wrapper: generates and deletes the GL texture, keeps
// the internal format and the size of level 0, and holds what all texture
// kinds share (the enumerations and their GL translators, channel and size
// rules, filters, border colour, automatic mipmaps). Only the shaped
// families (Texture1, Texture2, Texture3) create textures.
//
// The parameter setters act on whatever texture is bound to the target in
// the current context; bind the texture first. One texture object is used
// by one thread at a time.
class ZYR_OGL_API Texture : public Object {
public:
    enum Filter : int {
        NEAREST,
        LINEAR,
        NEAREST_MIPMAP_NEAREST,
        LINEAR_MIPMAP_NEAREST,
        NEAREST_MIPMAP_LINEAR,
        LINEAR_MIPMAP_LINEAR,
    };

    enum InternalFormat : int {
        ALPHA,
        ALPHA4,
        ALPHA8,
        ALPHA12,
        ALPHA16,
        LUMINANCE,
        LUMINANCE4,
        LUMINANCE8,
        LUMINANCE12,
        LUMINANCE16,
        LUMINANCE_ALPHA,
        LUMINANCE4_ALPHA4,
        LUMINANCE6_ALPHA2,
        LUMINANCE8_ALPHA8,
        LUMINANCE12_ALPHA4,
        LUMINANCE12_ALPHA12,
        LUMINANCE16_ALPHA16,
        INTENSITY,
        INTENSITY4,
        INTENSITY8,
        INTENSITY12,
        INTENSITY16,
        R3_G3_B2,
        RGB,
        RGB4,
        RGB5,
        RGB8,
        RGB10,
        RGB12,
        RGB16,
        RGBA,
        RGBA2,
        RGBA4,
        RGB5_A1,
        RGBA8,
        RGB10_A2,
        RGBA12,
        RGBA16,
        RGBA32F,
        RGB32F,
        ALPHA32F,
        INTENSITY32F,
        LUMINANCE32F,
        LUMINANCE_ALPHA32F,
        RGBA16F,
        RGB16F,
        ALPHA16F,
        INTENSITY16F,
        LUMINANCE16F,
        LUMINANCE_ALPHA16F,
    };

    // Layout of client pixel data.
    enum Format : int {
        FORMAT_COLOR_INDEX,
        FORMAT_RED,
        FORMAT_GREEN,
        FORMAT_BLUE,
        FORMAT_ALPHA,
        FORMAT_RGB,
        FORMAT_BGR,
        FORMAT_RGBA,
        FORMAT_BGRA,
        FORMAT_LUMINANCE,
        FORMAT_LUMINANCE_ALPHA,
    };

    // Component type of client pixel data.
    enum Type : int {
        UNSIGNED_BYTE,
        BYTE,
        BITMAP,
        UNSIGNED_SHORT,
        SHORT,
        UNSIGNED_INT,
        INT,
        FLOAT,
        UNSIGNED_BYTE_3_3_2,
        UNSIGNED_BYTE_2_3_3_REV,
        UNSIGNED_SHORT_5_6_5,
        UNSIGNED_SHORT_5_6_5_REV,
        UNSIGNED_SHORT_4_4_4_4,
        UNSIGNED_SHORT_4_4_4_4_REV,
        UNSIGNED_SHORT_5_5_5_1,
        UNSIGNED_SHORT_1_5_5_5_REV,
        UNSIGNED_INT_8_8_8_8,
        UNSIGNED_INT_8_8_8_8_REV,
        UNSIGNED_INT_10_10_10_2,
        UNSIGNED_INT_2_10_10_10_REV,
        HALF_FLOAT,
    };

    enum WrapMode : int {
        CLAMP,
        CLAMP_TO_BORDER,
        CLAMP_TO_EDGE,
        MIRRORED_REPEAT,
        REPEAT,
    };

    // Translators only: no operation takes this type.
    enum PixelStoreMode : int {
        PACK_SWAP_BYTES,
        PACK_LSB_FIRST,
        PACK_ROW_LENGTH,
        PACK_IMAGE_HEIGHT,
        PACK_SKIP_PIXELS,
        PACK_SKIP_ROWS,
        PACK_SKIP_IMAGES,
        PACK_ALIGNMENT,
        UNPACK_SWAP_BYTES,
        UNPACK_LSB_FIRST,
        UNPACK_ROW_LENGTH,
        UNPACK_IMAGE_HEIGHT,
        UNPACK_SKIP_PIXELS,
        UNPACK_SKIP_ROWS,
        UNPACK_SKIP_IMAGES,
        UNPACK_ALIGNMENT,
    };

    // A texture of target value n always has binding value n.
    enum Target : int {
        TEXTURE_1D,
        TEXTURE_2D,
        TEXTURE_3D,
        TEXTURE_1D_ARRAY,
        TEXTURE_2D_ARRAY,
        TEXTURE_RECTANGLE,
    };

    enum TargetBinding : int {
        TEXTURE_BINDING_1D,
        TEXTURE_BINDING_2D,
        TEXTURE_BINDING_3D,
        TEXTURE_BINDING_1D_ARRAY,
        TEXTURE_BINDING_2D_ARRAY,
        TEXTURE_BINDING_RECTANGLE,
    };

    // For clients that want to name "the unit that is active now" where a
    // unit index is expected; no operation of the library takes it.
    static constexpr int CURRENT_UNIT = -1;

    ~Texture() override;

    InternalFormat format() const { return internalFormat_; }
    // Level-0 sizes shifted right by level, with no lower bound of 1; the
    // height of a 1-D array is its layer count at every level.
    std::uint64_t width(unsigned level) const;
    std::uint64_t height(unsigned level) const;
    virtual std::uint64_t depth(unsigned level) const;
    std::uint64_t channels() const;
    // Byte size of level 0, computed once. 64-bit, so that a level of more
    // than 2 GiB is not reported as a truncated or negative size.
    std::int64_t sizeInBytes() const;

    void setFilter(Filter min, Filter mag);
    // Four floats.
    void setBorderColor(float const* color);
    void enableAutoMIPGeneration(bool enable);

    static unsigned Filter2GL(Filter value);
    static Filter GL2Filter(unsigned token);
    static unsigned InternalFormat2GL(InternalFormat value);
    static InternalFormat GL2InternalFormat(unsigned token);
    static unsigned Format2GL(Format value);
    static Format GL2Format(unsigned token);
    static unsigned Type2GL(Type value);
    static Type GL2Type(unsigned token);
    static unsigned WrapMode2GL(WrapMode value);
    static WrapMode GL2WrapMode(unsigned token);
    static unsigned PixelStoreMode2GL(PixelStoreMode value);
    static PixelStoreMode GL2PixelStoreMode(unsigned token);
    static unsigned Target2GL(Target value);
    static Target GL2Target(unsigned token);
    static unsigned TargetBinding2GL(TargetBinding value);
    static TargetBinding GL2TargetBinding(unsigned token);

    static std::uint64_t Channels(InternalFormat internalFormat);
    static std::uint64_t Channels(Format format);
    static std::uint64_t SizeInBytes(InternalFormat internalFormat, std::uint64_t width, std::uint64_t height,
                                     std::uint64_t depth);

    // For a GL target token (not a Target value).
    static bool IsTargetSupported(unsigned target);
    static bool supportsAutoMIPGeneration();

protected:
    Texture(Target target, TargetBinding binding, InternalFormat internalFormat, std::uint64_t width,
            std::uint64_t height, std::uint64_t depth);

    // Both save the client pixel-store group before setting the alignment;
    // popPixelTransferModes restores it.
    static void pushAndSetReadbackByteAlignment(unsigned alignment);
    static void pushAndSetTransferByteAlignment(unsigned alignment);
    static void popPixelTransferModes();

    // Pops the client pixel-store group on every exit of the scope that
    // pushed it, so a failing step cannot leave it on the attribute stack.
    class ZYR_OGL_API PixelStorePop {
    public:
        PixelStorePop() = default;
        ~PixelStorePop();
        PixelStorePop(PixelStorePop const&) = delete;
        PixelStorePop& operator=(PixelStorePop const&) = delete;
    };

    // Binds a texture to target and puts the name bound before back on
    // every exit of the scope.
    class ZYR_OGL_API ScopedBind {
    public:
        ScopedBind(unsigned target, unsigned saved, unsigned name);
        ~ScopedBind();
        ScopedBind(ScopedBind const&) = delete;
        ScopedBind& operator=(ScopedBind const&) = delete;

    private:
        unsigned target_;
        unsigned saved_;
    };

    // The wrap mode the constructors set: clamp to edge where the device
    // has it.
    static WrapMode defaultWrapMode();

    // Bytes per channel of client data of type for the level byte sizes;
    // the types without one are refused, reported at file and line.
    static std::uint64_t pixelTypeBytes(Type type, char const* file, int line);

    // Pixel buffer transfers: give buffer the pack (or unpack) kind when it
    // has another, bind it and return the name bound there before, which
    // restoreBufferBinding puts back.
    static unsigned bindForPack(Buffer* buffer);
    static unsigned bindForUnpack(Buffer* buffer);
    static void restoreBufferBinding(Buffer const* buffer, unsigned saved);
    // A buffer must not be mapped during a transfer; an upload must also
    // start inside it. Reported at file and line.
    static void requireUnmapped(Buffer const* buffer, char const* file, int line);
    static void requireUploadSource(Buffer const* buffer, std::uint64_t offset, char const* file, int line);

    // One extent of a transfer, with the text for a size of 0 and the two
    // pieces of the text for a size above level 0: opening, size, middle,
    // the level-0 size, ") ".
    struct Extent {
        std::uint64_t size;
        std::uint64_t limit;
        char const* zeroText;
        char const* opening;
        char const* middle;
    };
    // The checks of a transfer, in order: no extent 0, level not negative,
    // no extent above level 0. Reported at file and line.
    static void checkExtents(std::initializer_list<Extent> extents, int level, char const* file, int line);
    // The same for a width and a height, with the one-blank texts.
    void checkRectangle(std::uint64_t width, std::uint64_t height, char const* widthZero, char const* heightZero,
                        int level, char const* file, int line) const;

    // A hook for the transfer operations; checks nothing.
    void verifyCurrentTextureObject() const {}

private:
    InternalFormat internalFormat_;
    std::uint64_t nWidth_;
    std::uint64_t nHeight_;
    std::uint64_t nDepth_;
    mutable std::int64_t nSizeInBytes_;
};

// The active texture unit and two capability shortcuts.
namespace TextureState {

// No range test.
ZYR_OGL_API void setActiveTextureUnit(unsigned unit);
ZYR_OGL_API unsigned activeTextureUnit();
ZYR_OGL_API bool IsTargetSupported(unsigned target);
ZYR_OGL_API bool supportsNonPowerOfTwo();

} // namespace TextureState

} // namespace ZYR::OGL

/*
 * Holds the unpack settings for pixel uploads and writes them into GL on request. The setters
 * change only this object, and the lengths and skips are range-checked before they are stored;
 * apply then narrows them and sends everything to the current context. An upload uses the state in
 * force when it runs, so apply must come before it.
 */
#include "zyr_ogl/ogl/PixelUnpackParameters.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/internal/GLValues.h"

#include "zyr_core/Exception.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

namespace ZYR::OGL {

namespace {
// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/PixelUnpackParameters";
} // namespace

using internal::low32;

PixelUnpackParameters::PixelUnpackParameters()
    : swapBytes_(false), firstLSB_(false), nRowLength_(0), nImageHeight_(0), nSkipPixels_(0), nSkipRows_(0),
      nSkipImages_(0), alignment_(ALIGNMENT_1)
{
}

namespace {

// A value for glPixelStorei, which takes a signed 32-bit one.
std::uint64_t pixelStoreValue(std::uint64_t n, char const* name, int line)
{
    // Checked here because the fields are 64 bits wide while GL receives 32; 2147483648 would
    // otherwise arrive as a negative number.
    internal::requireInt32(n, name, kUnit, line);
    return n;
}

} // namespace

void PixelUnpackParameters::setRowLength(std::uint64_t n)
{
    nRowLength_ = pixelStoreValue(n, "rowLength", __LINE__);
}

void PixelUnpackParameters::setImageHeight(std::uint64_t n)
{
    nImageHeight_ = pixelStoreValue(n, "imageHeight", __LINE__);
}

void PixelUnpackParameters::setSkipPixels(std::uint64_t n)
{
    nSkipPixels_ = pixelStoreValue(n, "skipPixels", __LINE__);
}

void PixelUnpackParameters::setSkipRows(std::uint64_t n)
{
    nSkipRows_ = pixelStoreValue(n, "skipRows", __LINE__);
}

void PixelUnpackParameters::setSkipImages(std::uint64_t n)
{
    nSkipImages_ = pixelStoreValue(n, "skipImages", __LINE__);
}

void PixelUnpackParameters::setAlignment(unsigned bytes)
{
    switch (bytes) {
    case 1: alignment_ = ALIGNMENT_1; break;
    case 2: alignment_ = ALIGNMENT_2; break;
    case 4: alignment_ = ALIGNMENT_4; break;
    case 8: alignment_ = ALIGNMENT_8; break;
    default: throw InternalException(kUnit, __LINE__,
                            "!\"Unsupported aligment in PixelUnpackParameters::setAlignment!\"");
    }
}

void PixelUnpackParameters::apply() const
{
    glPixelStorei(GL_UNPACK_SWAP_BYTES, swapBytes_ ? 1 : 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, firstLSB_ ? 1 : 0);
    // A row length of 0, the default, makes GL take the upload's own width as the row length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, low32(nRowLength_));
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, low32(nSkipPixels_));
    glPixelStorei(GL_UNPACK_SKIP_ROWS, low32(nSkipRows_));
    // Without 3-D textures the driver does not know these two parameters.
    if (ExtensionManager::Instance()->supportsTexture3D()) {
        glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, low32(nImageHeight_));
        glPixelStorei(GL_UNPACK_SKIP_IMAGES, low32(nSkipImages_));
    }
    GLint bytes = 0;
    // The enumerators are indices, not byte counts, so they are translated: ALIGNMENT_4 holds 2
    // and is sent as 4. An unknown value throws after the parameters above have already been
    // written.
    switch (alignment_) {
    case ALIGNMENT_1: bytes = 1; break;
    case ALIGNMENT_2: bytes = 2; break;
    case ALIGNMENT_4: bytes = 4; break;
    case ALIGNMENT_8: bytes = 8; break;
    default: throw InternalException(kUnit, __LINE__, "Enum value not recognized");
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, bytes);
}

} // namespace ZYR::OGL

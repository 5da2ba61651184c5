#pragma once

#include "zyr_ogl/Export.h"

#include <cstdint>

namespace ZYR::OGL {

// How client pixel data is laid out for an upload. The texture uploads save
// the client pixel-store state, apply() one of these, upload and restore.
// The default describes tightly packed rows (alignment 1, not GL's 4).
class ZYR_OGL_API PixelUnpackParameters {
public:
    enum teAlignment : int {
        ALIGNMENT_1 = 0,
        ALIGNMENT_2 = 1,
        ALIGNMENT_4 = 2,
        ALIGNMENT_8 = 3,
    };

    PixelUnpackParameters();

    bool swapBytes() const { return swapBytes_; }
    bool isFirstLSB() const { return firstLSB_; }
    std::uint64_t rowLength() const { return nRowLength_; }
    std::uint64_t imageHeight() const { return nImageHeight_; }
    std::uint64_t skipPixels() const { return nSkipPixels_; }
    std::uint64_t skipRows() const { return nSkipRows_; }
    std::uint64_t skipImages() const { return nSkipImages_; }
    teAlignment alignment() const { return alignment_; }

    void enableSwapBytes() { swapBytes_ = true; }
    void disableSwapBytes() { swapBytes_ = false; }
    void makeFirstLSB() { firstLSB_ = true; }
    void makeFirstMSB() { firstLSB_ = false; }
    // GL takes each as a signed 32-bit value: a larger one is refused and
    // changes nothing.
    void setRowLength(std::uint64_t n);
    void setImageHeight(std::uint64_t n);
    void setSkipPixels(std::uint64_t n);
    void setSkipRows(std::uint64_t n);
    void setSkipImages(std::uint64_t n);

    // Stored as given; apply() refuses a value outside the enumeration.
    void setAlignment(teAlignment alignment) { alignment_ = alignment; }
    // 1, 2, 4 or 8 bytes; anything else is refused and changes nothing.
    void setAlignment(unsigned bytes);

    // Writes every parameter into the current context's unpack state; saves
    // nothing. The image height and skipped images only where the device
    // has 3-D textures.
    void apply() const;

private:
    bool swapBytes_;
    bool firstLSB_;
    std::uint64_t nRowLength_;
    std::uint64_t nImageHeight_;
    std::uint64_t nSkipPixels_;
    std::uint64_t nSkipRows_;
    std::uint64_t nSkipImages_;
    teAlignment alignment_;
};

} // namespace ZYR::OGL

#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/Object.h"

namespace ZYR::OGL {

class Framebuffer;

// One renderbuffer of the framebuffer-object extension with storage of a
// fixed internal format and size. It knows its attachment point: depth for
// the depth (and depth-stencil) formats, stencil for the stencil-index
// formats, colour 0 for every other format. Left unbound at construction.
class ZYR_OGL_API Renderbuffer : public Object {
public:
    // format is a GL internal format, passed unchanged.
    Renderbuffer(unsigned format, int width, int height);
    // Deletes the GL name where the current context's device can.
    ~Renderbuffer() override;

    static bool isSupported();
    static int maxSize();

    unsigned format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void bind();
    // Needs the renderbuffer bound.
    void unbind();

protected:
    friend class Framebuffer;

    unsigned attachment() const { return attachment_; }

private:
    unsigned format_;
    unsigned attachment_;
    int width_;
    int height_;
};

} // namespace ZYR::OGL

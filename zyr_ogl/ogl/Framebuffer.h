#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/Object.h"

namespace ZYR::OGL {

class Renderbuffer;
class Texture2;
class Texture2DArray;

// One framebuffer object of the framebuffer-object extension: the render-to-
// texture path. It keeps no record of its attachments. Bind it before
// attaching, detaching, asking statusOkay or unbinding.
class ZYR_OGL_API Framebuffer : public Object {
public:
    // Not bound afterwards.
    Framebuffer();
    // Deletes the GL name where the current context's device can, whatever
    // is bound or attached.
    ~Framebuffer() override;

    static bool isSupported();
    static unsigned maxColorAttachments();

    void bind();
    void unbind();
    // True only for a complete framebuffer; status (may be null) receives
    // the driver's answer.
    bool statusOkay(unsigned* status = nullptr) const;

    // One layer of one mipmap level at colour attachment colorIndex; needs
    // the OpenGL 3.0 layer entry on the device.
    void attach(Texture2DArray* poTex, unsigned layer, unsigned level, unsigned colorIndex);
    // The texture must not be bound.
    void attach(Texture2* poTex, unsigned level, unsigned colorIndex);
    // At the renderbuffer's own attachment point (colour points offset by
    // colorIndex); a depth-stencil renderbuffer also goes to the stencil
    // point.
    void attach(Renderbuffer* poBuffer, unsigned colorIndex);
    void detach(Texture2* poTex, unsigned colorIndex);
    // Clears only the renderbuffer's own attachment point.
    void detach(Renderbuffer* poBuffer, unsigned colorIndex);

private:
    void requireBoundWithColorIndex(char const* unboundText, unsigned colorIndex, char const* file,
                                    int line) const;
};

} // namespace ZYR::OGL

#pragma once

#include "zyr_ogl/Export.h"

#include <GL/gl.h>

// Text of GL values for diagnostics (trace lines, recorded calls, exception
// messages). Both read only constant data: they work before the library is
// initialised and after it is terminated, on any thread. The texts are static;
// one value always gives the same pointer. Exported under plain names.
extern "C" {

// The token's name ("GL_TEXTURE_2D" for 0x0DE1), "Unknown Token" for a value
// without one. The whole value is compared: bits are not split.
ZYR_OGL_API char const* TokenName(GLenum value);

// "GL_FALSE" for 0, "GL_TRUE" for any other value.
ZYR_OGL_API char const* boolToString(GLboolean value);

}

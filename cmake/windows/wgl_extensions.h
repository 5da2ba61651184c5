#pragma once

// Stands in for the platform layer's header of the same name when the library
// is compiled against the Windows headers: there, the WGL extensions' handles,
// tokens and function-pointer types come from the Khronos wglext.h.

#include <windows.h>

#include <GL/gl.h>
#include <GL/wglext.h>

// Every test program runs on Mesa's software rasterizer (llvmpipe), on any
// machine: Mesa's surfaceless EGL prefers a GPU's render node where there is
// one, and another vendor's EGL may answer before Mesa's, while the tests
// expect llvmpipe's formats. Set when the program starts, before anything
// starts EGL; the library and the demo take whatever the machine offers.

#include <stdlib.h>
#include <unistd.h>

namespace {

struct SoftwareRasterizer {
  SoftwareRasterizer() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
#ifdef ZYR_MESA_EGL_VENDOR
    if (access(ZYR_MESA_EGL_VENDOR, R_OK) == 0) setenv("__EGL_VENDOR_LIBRARY_FILENAMES", ZYR_MESA_EGL_VENDOR, 1);
#endif
  }
};

SoftwareRasterizer const kSoftwareRasterizer;

}  // namespace

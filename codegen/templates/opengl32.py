"""The platform layer's OpenGL 1.1 exports: one forwarder per function.

Each forwarder has the system header's declaration (so the compiler checks it
against <GL/gl.h>) and calls the target that the platform layer chooses for its
slot (a test's replacement, the layer's device simulation or the driver's
function), with its arguments unchanged.
"""

from zyr_codegen import database, output

SOURCE = "platform/OpenGL32.cpp"
OUTPUTS = [SOURCE]

TEMPLATE = """\
#include "Internal.h"

#include <GL/gl.h>

namespace ZYR::platform::detail {

// The exports in the order of the function database.
extern char const* const kGL11Names[kGL11Count] = {
%(names)s};

}  // namespace ZYR::platform::detail

extern "C" {

%(forwarders)s
}  // extern "C"
"""

FORWARDER = """\
%(result)s APIENTRY %(name)s(%(params)s) {
  return reinterpret_cast<%(result)s(APIENTRYP)(%(types)s)>(::ZYR::platform::detail::gl11Target(%(slot)d))(%(args)s);
}
"""


def forwarder(f):
    names = ["a%d" % i for i in range(len(f.driver_params))]
    return FORWARDER % dict(
        result=f.driver_result.gl(),
        name=f.name,
        params=", ".join(t.gl(n) for (t, _), n in zip(f.driver_params, names)) or "void",
        types=", ".join(t.gl() for t, _ in f.driver_params) or "void",
        slot=f.slot,
        args=", ".join(names))


def generate(data_dir, out_dir):
    db = database.load(data_dir)
    functions = db.opengl_1_1()
    names = "".join('    "%s",\n' % f.name for f in functions)
    text = TEMPLATE % dict(names=names, forwarders="\n".join(forwarder(f) for f in functions))
    return [output.write(out_dir, SOURCE, text, "opengl32")]

"""The independent check of the table's types: every member whose function the
system GL headers declare must have exactly that declaration's type.

A signature that came out wrong from the registry and the deviations fails
the build here, at compile time, without a driver. The check compares with
the headers' prototypes, which they declare for every function with
GL_GLEXT_PROTOTYPES. (Their PFNGL...PROC typedefs carry the same types, but
a gl.h that declares OpenGL 1.2, 1.3 and GL_ARB_imaging itself leaves those
sections of glext.h out, typedefs included.)
"""

from zyr_codegen import database, output

SOURCE = "zyr_ogl/extensionator/FunctionTableCheck.cpp"
OUTPUTS = [SOURCE]

TEMPLATE = """\
// Nothing here is called: the prototypes only lend their types.
#define GL_GLEXT_PROTOTYPES 1
#include "zyr_ogl/extensionator/FunctionTable.h"

#include <type_traits>

namespace ZYR::OGL {

// %(checked)d of the %(count)d members; the other %(unchecked)d functions are not in the
// system headers (the function database types them from their extensions).
%(asserts)s
} // namespace ZYR::OGL
"""


def generate(data_dir, out_dir):
    db = database.load(data_dir)
    checked = [f for f in db.table if f.in_registry]
    asserts = "".join(
        'static_assert(std::is_same<decltype(FunctionTable::%s), decltype(&::%s)>::value, "%s");\n'
        % (f.name, f.name, f.name) for f in checked)
    text = TEMPLATE % dict(checked=len(checked), count=len(db.table),
                           unchecked=len(db.table) - len(checked), asserts=asserts)
    return [output.write(out_dir, SOURCE, text, "function_table_check")]

"""`FunctionTable`: the 1,490 entry points, typed with the driver's declarations."""

from zyr_codegen import database, output

HEADER = "zyr_ogl/extensionator/FunctionTable.h"
OUTPUTS = [HEADER]

TEMPLATE = """\
#pragma once

// The GL headers take their calling convention from the platform's.
#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

namespace ZYR::OGL {

// The entry points of OpenGL 1.2 to 3.0 and of the extensions, one member
// per function: entry k is the function of interceptor slot 336 + k. Each
// member has the driver's own declaration, since the table is called into
// the driver; the interceptor's declarations may differ (see the function
// database). Only the loaders write it; a function not found stays null.
class FunctionTable {
public:
%(members)s};

static_assert(sizeof(FunctionTable) == %(count)d * sizeof(void (*)()),
              "one entry point per table entry and nothing else");

} // namespace ZYR::OGL
"""


def generate(data_dir, out_dir):
    db = database.load(data_dir)
    members = ""
    for label, functions in db.groups()[1:]:
        members += "    // %s\n" % label
        members += "".join("    %s;\n" % f.driver_pointer_type() for f in functions)
    text = TEMPLATE % dict(members=members, count=len(db.table))
    return [output.write(out_dir, HEADER, text, "function_table")]

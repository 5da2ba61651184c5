"""What a recording needs of GL to compile and replay (tests/replay/):

- the token header: every name the token-name table can write, defined with
  the table's value (the recorded text names each value by that table, whose
  value is what the recorded call passed, whatever the system headers say);
- every function beyond OpenGL 1.1, one per table entry, named and typed as
  the driver declares it, calling the current context's entry point from
  wglGetProcAddress (opengl32 exports OpenGL 1.1 alone).

The functions live in the harness's namespace, so inside the replay function
they are found before any declaration of the system headers.
"""

from zyr_codegen import database, output

from . import token_names

DIR = "zyr_replay/"
TOKENS = DIR + "ReplayTokens.h"
DECLARATIONS = DIR + "ReplayFunctions.h"
PARTS = 2
PART = DIR + "ReplayFunctions%d.cpp"
OUTPUTS = [TOKENS, DECLARATIONS] + output.numbered(PART, PARTS)

TOKENS_TEMPLATE = """\
#pragma once

// The token names of recorded text with the values they stand for. Included
// after the system GL headers, whose definitions of the same names give way.

%s"""

DECLARATIONS_TEMPLATE = """\
#pragma once

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

namespace zyr_replay {

// The current context's entry point of a GL function, from wglGetProcAddress,
// as the type that stands for any function; throws std::runtime_error naming
// the function when it has none.
using EntryPoint = void (*)();
EntryPoint entryPoint(char const* name);

%s
} // namespace zyr_replay
"""

PART_TEMPLATE = """\
#include "zyr_replay/ReplayFunctions.h"

namespace zyr_replay {

%s
} // namespace zyr_replay
"""

DEFINITION = """\
%(result)s %(name)s(%(params)s)
{
    return reinterpret_cast<%(pointer)s>(entryPoint("%(name)s"))(%(args)s);
}
"""


def _names(f):
    return ["a%d" % i for i in range(len(f.driver_params))]


def declaration(f):
    params = ", ".join(t.gl(n) for (t, _), n in zip(f.driver_params, _names(f))) or "void"
    return "%s %s(%s)" % (f.driver_result.gl(), f.name, params)


def definition(f):
    types = ", ".join(t.gl() for t, _ in f.driver_params) or "void"
    return DEFINITION % dict(
        result=f.driver_result.gl(),
        name=f.name,
        params=", ".join(t.gl(n) for (t, _), n in zip(f.driver_params, _names(f))) or "void",
        pointer="%s (APIENTRYP)(%s)" % (f.driver_result.gl(), types),
        args=", ".join(_names(f)))


def tokens_text(rows):
    # Written as the table writes the value: four hex digits, eight above 0xFFFF.
    return TOKENS_TEMPLATE % "".join("#undef %s\n#define %s 0x%0*X\n" % (n, n, 4 if v <= 0xFFFF else 8, v)
                                     for v, n in rows)


def generate(data_dir, out_dir):
    db = database.load(data_dir)
    rows = token_names.load(data_dir)
    token_names.check(rows)
    written = [output.write(out_dir, TOKENS, tokens_text(rows), "replay_harness")]
    decls = ""
    for label, functions in db.groups():
        functions = [f for f in functions if f.in_table]
        if functions:
            decls += "// %s\n" % label + "".join("%s;\n" % declaration(f) for f in functions)
    written.append(output.write(out_dir, DECLARATIONS, DECLARATIONS_TEMPLATE % decls, "replay_harness"))
    written += output.write_split(out_dir, output.numbered(PART, PARTS), db.table, PART_TEMPLATE,
                                  definition, "replay_harness")
    return written

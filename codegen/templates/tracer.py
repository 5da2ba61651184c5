"""The GL call tracer's 1,826 entries (`OpenGLTracer`), from the function database.

Every entry is the same template: check that there is a next interceptor,
write the line frame and the call's literal, each argument by its tracer
form, ")\\n", all under the stream's lock, then forward the call unchanged
and return its result.  The class itself and the form writers
(zyr_ogl/extensionator/OpenGLTracer.h and OpenGLTracerForms.h) are
hand-written; this template writes only the entries' declarations, which the
class body includes, and their definitions, split over several sources so
that they compile in parallel.
"""

from zyr_codegen import database, output
from zyr_codegen.forms import WRITERS, check_form

NAME = "tracer"
DECLARATIONS = "zyr_ogl/extensionator/OpenGLTracerEntries.inc"
PARTS = 8
SOURCES = output.numbered("zyr_ogl/extensionator/OpenGLTracerEntries%d.cpp", PARTS)
OUTPUTS = [DECLARATIONS] + SOURCES

def _definition(f):
    # The TraceLine holds the stream's lock: it ends, in its own scope, before
    # the call goes on.
    lines = ["%s OpenGLTracer::%s(%s)" % (f.result_cpp.cpp(), f.entry, f.cpp_params()),
             "{",
             "    OpenGLInterceptor& below = nextInterceptor();",
             "    {",
             "        traceform::TraceLine out(*out_);",
             '        traceform::frame(out, file, line, "%s(");' % f.name]
    for i, p in enumerate(f.params):
        check_form(f, p)
        if i:
            lines.append("        traceform::separator(out);")
        lines.append("        traceform::%s(out, %s);" % (WRITERS[p.form][0], p.name))
    lines.append("        traceform::close(out);")
    lines.append("    }")
    call = "below.%s(%s);" % (f.entry, f.arg_names())
    lines.append("    " + ("return " if f.returns else "") + call)
    lines.append("}")
    return "\n".join(lines) + "\n"


_SOURCE = output.library_source("zyr_ogl/extensionator/OpenGLTracer.h",
                                "zyr_ogl/extensionator/OpenGLTracerForms.h")


def generate(data_dir, out_dir):
    db = database.load(data_dir)
    return ([output.write(out_dir, DECLARATIONS, output.overrides(db.functions), NAME)]
            + output.write_split(out_dir, SOURCES, db.functions, _SOURCE, _definition, NAME))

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

NAME = "tracer"
DECLARATIONS = "zyr_ogl/extensionator/OpenGLTracerEntries.inc"
PARTS = 8
SOURCES = output.numbered("zyr_ogl/extensionator/OpenGLTracerEntries%d.cpp", PARTS)
OUTPUTS = [DECLARATIONS] + SOURCES

# Form letter -> (writer in ZYR::OGL::traceform, the C++ types it accepts).
_POINTER = "pointer"
WRITERS = {
    "E": ("token", {"unsigned int"}),
    "B": ("boolean", {"unsigned char"}),
    "U": ("unsignedInt", {"unsigned int"}),
    "H": ("handle", {"unsigned int"}),
    "I": ("signedInt", {"int"}),
    "S": ("signedShort", {"short"}),
    "US": ("unsignedShort", {"unsigned short"}),
    "F": ("makeFloat", {"float"}),
    "FP": ("plainFloat", {"float"}),
    "D": ("plainDouble", {"double"}),
    "W": ("low32", {"std::int64_t"}),
    "Q": ("unsigned64", {"std::uint64_t"}),
    "C": ("byte", {"signed char", "unsigned char"}),
    "P": ("pointer", {_POINTER}),
    "T": ("text", {"char const*"}),
}


def check_form(f, p):
    """The form must fit the parameter's interface type, or the entry would not say what it was given."""
    if p.form not in WRITERS:
        raise ValueError("%s: parameter %s has no tracer form %r" % (f.name, p.name, p.form))
    accepted = WRITERS[p.form][1]
    cpp = p.cpp.as_pointer().without_top_const()
    if p.form == "P":
        ok = cpp.is_pointer
    elif p.form == "T":
        ok = cpp.cpp() in accepted
    else:
        ok = not cpp.is_pointer and cpp.cpp() in accepted
    if not ok:
        raise ValueError("%s: form %s does not fit parameter %s" % (f.name, p.form, p.decl()))


def _definition(f):
    # The Line holds the stream's lock: it ends, in its own scope, before
    # the call goes on.
    lines = ["%s OpenGLTracer::%s(%s)" % (f.result_cpp.cpp(), f.entry, f.cpp_params()),
             "{",
             "    OpenGLInterceptor& below = nextInterceptor();",
             "    {",
             "        traceform::Line out(*out_);",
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

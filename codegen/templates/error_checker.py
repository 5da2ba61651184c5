"""The GL error checker's 1,826 entries (`OpenGLErrorChecker`), from the function database.

Every entry is the same checked call: take the GL function (OpenGL 1.1 from
the platform's exports, every later one from the function table of the
current context's extension manager, refusing a null entry), call it with
the caller's arguments converted to the driver's types where the two differ,
read GL's error once outside glBegin/glEnd, and return the result.  The
class, glBegin, glEnd, glGetError and the helpers are hand-written
(zyr_ogl/extensionator/OpenGLErrorChecker.h and .cpp); this template writes
the entries' declarations, which the class body includes, and their
definitions, split over several sources so that they compile in parallel.

The declarations are the plain overrides of every entry; the forwarding
decorator of the tests (templates/checker_testing.py) includes them too.
"""

from zyr_codegen import database, output

NAME = "error_checker"
DECLARATIONS = "zyr_ogl/extensionator/OpenGLInterceptorOverrides.h"
PARTS = 8
SOURCES = output.numbered("zyr_ogl/extensionator/OpenGLErrorCheckerEntries%d.cpp", PARTS)
OUTPUTS = [DECLARATIONS] + SOURCES

# The interface declares these with parameters that no conversion can turn
# into the driver's: calling the driver with them would make it read integers
# as string pointers, or write through pointers it was never given.
REFUSED = {
    "glTransformFeedbackVaryings":
        "glTransformFeedbackVaryings is refused: the interface passes integer locations "
        "where the driver's function reads varying names",
    "glGetTransformFeedbackVarying":
        "glGetTransformFeedbackVarying is refused: the interface passes three parameters "
        "where the driver's function takes seven",
}

def _refused_by_shape(f):
    """Whether no faithful call of the driver exists for the interface's parameters.

    A pointer to elements of another type reaches the driver unchanged only
    where the data keep their layout in memory (the half-float arrays) or the
    interface gives a plain address (an opaque `void const*`).
    """
    if f.driver_shape_differs:
        return True
    for p in f.params:
        if p.conversion != "pointee":
            continue
        a = p.cpp.as_pointer()
        b = p.driver_cpp.as_pointer()
        same_layout = a.depth == b.depth
        opaque = a.depth == 1 and a.base == "void"
        if not (same_layout or opaque):
            return True
    return False


def check_refusals(db):
    derived = {f.name for f in db.functions if _refused_by_shape(f)}
    if derived != set(REFUSED):
        raise ValueError("the entries without a faithful driver call are %s, the refused ones %s"
                         % (sorted(derived), sorted(REFUSED)))


def _driver_arg(p):
    """The argument expression the driver's function receives for parameter p."""
    kind = p.conversion
    if kind in ("same", "adds_const"):
        return p.name
    target = p.driver_cpp.as_pointer().without_top_const().cpp()
    if kind == "value":
        return "static_cast<%s>(%s)" % (target, p.name)
    if kind == "drops_const":
        return "const_cast<%s>(%s)" % (target, p.name)
    if kind == "pointee":
        return "internal::driverPointer<%s>(%s)" % (target, p.name)
    raise ValueError("parameter %s: no conversion %r" % (p.name, kind))


def _definition(f):
    head = "%s OpenGLErrorChecker::%s(%s)" % (f.result_cpp.cpp(), f.entry, f.cpp_params())
    if f.name in REFUSED:
        unnamed = ", ".join(["char const* file", "unsigned int line"] + [p.cpp.cpp() for p in f.params])
        head = "%s OpenGLErrorChecker::%s(%s)" % (f.result_cpp.cpp(), f.entry, unnamed)
        return "%s\n{\n    internal::refuseCall(file, line, \"%s\");\n}\n" % (head, REFUSED[f.name])
    lines = [head, "{"]
    args = ", ".join(_driver_arg(p) for p in f.params)
    if f.in_table:
        lines.append('    auto const function = internal::tableEntry(&FunctionTable::%s, file, line, "%s");'
                     % (f.name, f.name))
        call = "function(%s)" % args
    else:
        call = "::%s(%s)" % (f.name, args)
    # Inside glBegin/glEnd the call alone, which compiles to a tail call.
    lines.append("    if (insideBeginEnd())")
    lines.append("        return %s;" % call)
    if f.returns:
        lines.append("    auto const result = %s;" % call)
        lines.append("    checkError(file, line);")
        lines.append("    return result;")
    else:
        lines.append("    %s;" % call)
        lines.append("    checkError(file, line);")
    lines.append("}")
    return "\n".join(lines) + "\n"


_SOURCE = output.library_source("zyr_ogl/extensionator/internal/CheckedCall.h")


def generate(data_dir, out_dir):
    db = database.load(data_dir)
    check_refusals(db)
    checked = [f for f in db.functions if not f.hand_checked]
    return ([output.write(out_dir, DECLARATIONS, output.overrides(db.functions), NAME)]
            + output.write_split(out_dir, SOURCES, checked, _SOURCE, _definition, NAME))

"""The GL call recorder's 1,826 entries (`OpenGLRekorder`), from the function database.

Every entry but the hand-written ones (column `recorder` = hand: the entries
that record data or write blocks, in OpenGLRekorder.cpp) follows one of two
templates, chosen by its parameters' forms:

- an entry with a pointer or a name text (forms P, T) writes the unsupported
  marker, which names the function and none of its arguments;
- every other entry writes a plain statement, each argument in its form (the
  tracer's letters; a byte is written as its number, a 64-bit size or
  offset whole).

Either is written whole under the text stream's lock (a Statement holds it),
which is released before the call goes on unchanged and its result comes
back.  The class and the form writers (OpenGLRekorder.h,
OpenGLRekorderForms.h) are hand-written; this template writes the entries'
declarations, which the class body includes, and the generated definitions,
split over several sources.
"""

from zyr_codegen import database, output
from zyr_codegen.forms import RECORDER_WRITERS, check_form

NAME = "recorder"
DECLARATIONS = "zyr_ogl/extensionator/OpenGLRekorderEntries.inc"
PARTS = 8
SOURCES = output.numbered("zyr_ogl/extensionator/OpenGLRekorderEntries%d.cpp", PARTS)
OUTPUTS = [DECLARATIONS] + SOURCES

MARKER = ('OpenGLRekorderUnsupported(\\"Capturing an OpenGL function (%s) '
          'with pointer parameter requires a specialized implementation!\\");\\n')


def marker_text(f):
    """The marker line as it stands in the recorded text."""
    return MARKER.replace('\\"', '"').replace("\\n", "\n") % f.name


def _definition(f):
    kind = f.recorder_kind
    lines = ["%s OpenGLRekorder::%s(%s)" % (f.result_cpp.cpp(), f.entry, f.cpp_params()),
             "{",
             "    OpenGLInterceptor& below = nextInterceptor();"]
    # The Statement holds the text stream's lock: it ends, in its own scope,
    # before the call goes on.
    lines += ["    {", "        recordform::Statement out(*out_);"]
    if kind == "marker":
        lines.append('        recordform::literal(out, "%s");' % (MARKER % f.name))
        lines.append("        out.flush();")
    else:
        lines.append('        recordform::literal(out, "%s(");' % f.name)
        for i, p in enumerate(f.params):
            check_form(f, p)
            if i:
                lines.append("        recordform::separator(out);")
            lines.append("        recordform::%s(out, %s);" % (RECORDER_WRITERS[p.form][0], p.name))
        lines.append("        endStatement(out, file, line);")
    lines.append("    }")
    call = "below.%s(%s);" % (f.entry, f.arg_names())
    lines.append("    " + ("return " if f.returns else "") + call)
    lines.append("}")
    return "\n".join(lines) + "\n"


_SOURCE = output.library_source("zyr_ogl/extensionator/OpenGLRekorder.h",
                                "zyr_ogl/extensionator/OpenGLRekorderForms.h")


def generate(data_dir, out_dir):
    db = database.load(data_dir)
    generated = [f for f in db.functions if f.recorder_kind != "hand"]
    return ([output.write(out_dir, DECLARATIONS, output.overrides(db.functions), NAME)]
            + output.write_split(out_dir, SOURCES, generated, _SOURCE, _definition, NAME))

"""The entries of `OpenGLInterceptor`: 1,826 pure virtual members in slot order.

The class itself (zyr_ogl/extensionator/OpenGLInterceptor.h) includes the
generated list inside its body, before its virtual destructor.
"""

from zyr_codegen import database, output

ENTRIES = "zyr_ogl/extensionator/OpenGLInterceptorEntries.inc"
OUTPUTS = [ENTRIES]


def generate(data_dir, out_dir):
    db = database.load(data_dir)
    text = ""
    for label, functions in db.groups():
        text += "    // %s\n" % label
        text += "".join("    virtual %s = 0;\n" % f.entry_decl() for f in functions)
    return [output.write(out_dir, ENTRIES, text, "interceptor")]

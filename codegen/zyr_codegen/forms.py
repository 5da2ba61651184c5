"""The writer of each argument form, for the templates that write an entry's
arguments form by form: the tracer's (ZYR::OGL::traceform,
OpenGLTracerForms.h) and the recorder's (ZYR::OGL::recordform,
OpenGLRekorderForms.h).
"""

# Form letter -> (the tracer's writer, the C++ types it accepts).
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

# The recorder's writers: the tracer's, but for 64-bit sizes and offsets,
# which recorded code needs whole.
RECORDER_WRITERS = dict(WRITERS, W=("signed64", WRITERS["W"][1]))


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


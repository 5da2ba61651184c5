"""The writer of each argument form, for the templates that write an entry's
arguments form by form: the tracer's (ZYR::OGL::traceform,
OpenGLTracerForms.h) and the recorder's (ZYR::OGL::recordform,
OpenGLRekorderForms.h).
"""

# Form letter -> (the tracer's writer, the C++ types it accepts).
_POINTER = "pointer"
WRITERS = {
    "E": ("tokenName", {"unsigned int"}),
    "B": ("boolean", {"unsigned char"}),
    "U": ("unsignedInt", {"unsigned int"}),
    "H": ("handle", {"unsigned int"}),
    "I": ("signedInt", {"int"}),
    "S": ("signedShort", {"short"}),
    "US": ("unsignedShort", {"unsigned short"}),
    "F": ("makeFloat", {"float"}),
    "FP": ("streamFloat", {"float"}),
    "D": ("streamDouble", {"double"}),
    "W": ("low32", {"std::int64_t"}),
    "Q": ("unsigned64", {"std::uint64_t"}),
    "C": ("byteChar", {"signed char", "unsigned char"}),
    "P": ("pointer", {_POINTER}),
    "T": ("visibleName", {"char const*"}),
}

# The recorder's writers, where their text differs from the tracer's: the
# recorded text is code, so a token without a name is its number, floats
# are literals that compile to the same bits, a byte is its number, 64-bit
# values are whole literals.
_RECORDER_NAMES = {
    "E": "tokenOrNumber",
    "FP": "floatCode",
    "D": "doubleCode",
    "W": "signed64",
    "Q": "unsigned64Literal",
    "C": "byteNumber",
    "T": "rawText",
}
RECORDER_WRITERS = {form: (_RECORDER_NAMES.get(form, name), types) for form, (name, types) in WRITERS.items()}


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


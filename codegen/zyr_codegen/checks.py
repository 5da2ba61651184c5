"""Self-checks of the function database.  Any failure stops the build.

The numbers here are facts of the interface that the data must keep: a
row edited by mistake (a lost function, a changed result, a form taken
from the wrong type) fails one of them with a message that names it.
"""

import collections
import os
import re

from . import gltypes
from .datafiles import DatabaseError, read_tracer_forms, read_tsv

OPENGL_1_1 = "GL_VERSION_1_1"  # the token of the functions outside the table

INTERFACE_SIZE = 1826
OPENGL_1_1_SIZE = 336
TABLE_SIZE = 1490
TOKENS_WITH_ENTRIES = 151
GL_TOKENS = 328  # versions 1.2 to 3.0 and the GL extensions: values 0 to 327
VERSION_TOKENS = 7
VERSION_ENTRIES = 271
ONE_ENTRY_TOKENS = 36
LARGEST_TOKEN = ("GL_EXT_direct_state_access", 679, 864)
NOT_IN_REGISTRY = 36

# Results of the interface's entries, by C++ type.
RESULT_TALLIES = {
    "void": 1748,
    "unsigned char": 37,  # GLboolean
    "unsigned int": 22,  # GLuint, GLenum, GLhandleARB
    "int": 11,  # GLint
    "void*": 5,
    "unsigned char const*": 2,
    "std::int64_t": 1,  # GLintptr
}

# Entries that write byte values (form C), and those that write a name given
# to GL as text (form T).
BYTE_SLOTS = {17, 27, 33, 43, 139, 178, 397, 407, 527, 866, 971, 1326, 1336,
              1694, 1768, 1773, 1778, 1788, 1790, 1798, 1814}
TEXT_SLOTS = {456, 468, 474, 588, 589, 761, 882, 884, 1259, 1260, 1628, 1629}

# Where the tracer's listed forms cannot follow from the interface's types:
# a float written plainly.
PLAIN_FLOAT_SLOTS = {1224, 1317, 1429, 1752}

# Where forms taken from the driver's (registry) types would be wrong,
# beyond the plain floats: the interface's own declarations decide.
DRIVER_FORM_DIFFERENCES = {
    484: "the shader of glGetShaderSource is int in the interface",
    560: "glGetTransformFeedbackVarying has three parameters in the interface",
    1623: "the count of glTransformFeedbackAttribsNV is GLuint in the interface",
    1666: "the count of glProgramParameters4dvNV is GLuint in the interface",
    1667: "the count of glProgramParameters4fvNV is GLuint in the interface",
    1710: "the depth of glClearDepthfOES is a double in the interface",
}

# What the recorder writes, by slot range: (first slot, last slot, plain
# statements, unsupported markers). Every other entry of a range writes byte
# values or has code of its own.
RECORDER_RANGES = [
    (0, 335, 178, 137),  # OpenGL 1.1
    (336, 606, 110, 133),  # OpenGL 1.2 to 3.0
    (607, 748, 75, 58),  # 3DFX, APPLE, ARB up to the first shader-object entry
    (749, 900, 53, 82),  # the other ARB extensions
    (901, 980, 45, 34),  # ATI
    (981, 1200, 92, 128),  # EXT up to direct_state_access
    (1201, 1424, 103, 117),  # the other EXT extensions
    (1425, 1478, 23, 31),  # GREMEDY, HP, IBM, INTEL, KTX, MESA
    (1479, 1709, 95, 135),  # NV
    (1710, 1825, 51, 58),  # OES, SGI, SGIS, SGIX, SUN, SUNX, WIN
]
RECORDER_HAND = 67

IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z_0-9]*$")


class Failures:
    def __init__(self):
        self.messages = []

    def __call__(self, ok, message):
        if not ok:
            self.messages.append(message)
        return ok


def run(db):
    fail = Failures()
    _check_names_and_order(db, fail)
    _check_table_and_tokens(db, fail)
    _check_types(db, fail)
    _check_forms(db, fail)
    _check_recorder(db, fail)
    if fail.messages:
        shown = fail.messages[:40]
        more = len(fail.messages) - len(shown)
        raise DatabaseError("%s: %d self-check(s) failed:\n  %s%s" % (
            db.path, len(fail.messages), "\n  ".join(shown),
            "\n  ... and %d more" % more if more else ""))


def _check_names_and_order(db, fail):
    fns = db.functions
    fail(len(fns) == INTERFACE_SIZE, "%d functions, the interface has %d" % (len(fns), INTERFACE_SIZE))
    misplaced = [(f, i) for i, f in enumerate(fns) if f.slot != i]
    if misplaced:
        f, i = misplaced[0]
        fail(False, "line %d: slot %d where %d is due (%d rows out of place)"
             % (f.line, f.slot, i, len(misplaced)))
    for f in fns:
        fail(IDENTIFIER.match(f.name) and f.name.startswith("gl"),
             "line %d: %r is not a GL function name" % (f.line, f.name))
        for p in f.params:
            fail(IDENTIFIER.match(p.name), "%s: parameter name %r" % (f.name, p.name))
        fail(len({p.name for p in f.params}) == len(f.params), "%s: parameter names repeat" % f.name)
    counts = collections.Counter(f.name for f in fns)
    for name, n in counts.items():
        fail(n == 1, "%s occurs %d times" % (name, n))
    first = [f.name for f in fns[:OPENGL_1_1_SIZE]]
    fail(first == sorted(first), "the OpenGL 1.1 functions are not in ASCII order")
    for f in fns[:OPENGL_1_1_SIZE]:
        fail(not f.in_table and f.token == OPENGL_1_1,
             "%s (slot %d) must be an OpenGL 1.1 function outside the table" % (f.name, f.slot))
    for f in fns[OPENGL_1_1_SIZE:]:
        fail(f.in_table, "%s (slot %d) has no table entry" % (f.name, f.slot))


def _check_table_and_tokens(db, fail):
    fail(len(db.table) == TABLE_SIZE, "%d table entries, the table has %d" % (len(db.table), TABLE_SIZE))
    wrong = [(k, f) for k, f in enumerate(db.table) if f.table != k or f.slot != OPENGL_1_1_SIZE + k]
    if wrong:
        k, f = wrong[0]
        fail(False, "%s: slot %d and table entry %s at entry %d; slot 336 + k must be entry k (%d rows)"
             % (f.name, f.slot, f.table, k, len(wrong)))
    names = [t.name for t in db.tokens]
    fail(len(names) == len(set(names)), "a token's entries are not contiguous")
    fail(len(db.tokens) == TOKENS_WITH_ENTRIES,
         "%d tokens with entry points, %d expected" % (len(db.tokens), TOKENS_WITH_ENTRIES))
    versions = [t for t in db.tokens if t.name.startswith("GL_VERSION_")]
    fail(len(versions) == VERSION_TOKENS and db.tokens[:VERSION_TOKENS] == versions
         and sum(len(t.functions) for t in versions) == VERSION_ENTRIES,
         "the seven versions must come first with %d entries" % VERSION_ENTRIES)
    ones = [t for t in db.tokens if len(t.functions) == 1]
    fail(len(ones) == ONE_ENTRY_TOKENS, "%d tokens with one entry, %d expected" % (len(ones), ONE_ENTRY_TOKENS))
    largest = max(db.tokens, key=lambda t: len(t.functions))
    fail((largest.name, largest.first, largest.last) == LARGEST_TOKEN,
         "the largest token is %r, expected %s entries %d-%d" % (largest, *LARGEST_TOKEN))

    _, ranges = read_tsv(os.path.join(db.data_dir, "table_ranges.tsv"))
    expected = [(r["token"], int(r["first"]), int(r["last"])) for r in ranges]
    actual = [(t.name, t.first, t.last) for t in db.tokens]
    for e, a in zip(expected, actual):
        fail(e == a, "token %s entries %d-%d, the table ranges say %s %d-%d" % (a + e))
    fail(len(expected) == len(actual), "%d tokens, the table ranges list %d" % (len(actual), len(expected)))
    values = [int(r["value"]) for r in ranges]
    fail(values == sorted(values) and len(set(values)) == len(values),
         "the tokens do not fill the table in ascending order of their values")

    if db.extensions is not None:
        by_name = {e.name: e for e in db.extensions}
        gl = [e for e in db.extensions if e.value < GL_TOKENS]
        fail(len(gl) == GL_TOKENS, "%d GL tokens, %d expected" % (len(gl), GL_TOKENS))
        for r in ranges:
            e = by_name.get(r["token"])
            fail(e is not None and e.value == int(r["value"]),
                 "token %s (value %s) is not among the extension tokens" % (r["token"], r["value"]))


def _check_types(db, fail):
    tally = collections.Counter()
    for f in db.functions:
        for t in [f.result] + [p.gl for p in f.params] + [f.driver_result] + [t for t, _ in f.driver_params]:
            fail(gltypes.is_known(t.base), "%s: unknown GL type %r" % (f.name, t.base))
        tally[f.result_cpp.cpp()] += 1
        fail(f.cpp_signature() == f.row["cpp"],
             "%s: the cpp column %r does not follow from the parameters (%r); run import_registry.py"
             % (f.name, f.row["cpp"], f.cpp_signature()))
        fail(f.checker in ("", "hand"), "%s: checker %r (empty or 'hand')" % (f.name, f.checker))
    absent = [f.name for f in db.functions if not f.in_registry]
    fail(len(absent) == NOT_IN_REGISTRY and all(f.row["registry"] in ("listed", "absent") for f in db.functions),
         "%d functions absent from the registry, %d expected" % (len(absent), NOT_IN_REGISTRY))
    fail(dict(tally) == RESULT_TALLIES, "result types %s, expected %s" % (dict(tally), RESULT_TALLIES))
    hand = sorted(f.name for f in db.functions if f.hand_checked)
    fail(hand == ["glBegin", "glEnd", "glGetError"], "hand-written checker entries: %s" % hand)


def _check_forms(db, fail):
    listed = read_tracer_forms(db.data_dir)
    for f in db.functions:
        for p in f.params:
            fail(p.form in gltypes.ALL_FORMS, "%s: unknown form %r" % (f.name, p.form))
        fail(listed.get(f.slot) == (f.name, f.forms),
             "%s: forms %s are not the tracer's list %s; run import_registry.py"
             % (f.name, f.forms, listed.get(f.slot)))
        if "C" in f.forms or f.slot in BYTE_SLOTS:
            fail(f.slot in BYTE_SLOTS and "C" in f.forms, "%s: byte-valued entries are slots %s"
                 % (f.name, sorted(BYTE_SLOTS)))
        if "T" in f.forms or f.slot in TEXT_SLOTS:
            fail(f.slot in TEXT_SLOTS and "T" in f.forms, "%s: text-name entries are slots %s"
                 % (f.name, sorted(TEXT_SLOTS)))
        from_iface = [gltypes.derived_form(p.gl) for p in f.params]
        fail((f.forms != from_iface) == (f.slot in PLAIN_FLOAT_SLOTS),
             "%s: listed forms %s, its interface types give %s" % (f.name, f.forms, from_iface))
        from_driver = [gltypes.derived_form(t) for t, _ in f.driver_params]
        expected_diff = f.slot in PLAIN_FLOAT_SLOTS or f.slot in DRIVER_FORM_DIFFERENCES
        fail((f.forms != from_driver) == expected_diff,
             "%s: listed forms %s, the driver's types give %s" % (f.name, f.forms, from_driver))
    fail(sorted(listed) == list(range(INTERFACE_SIZE)), "the tracer's forms do not cover every slot")


def _check_recorder(db, fail):
    for f in db.functions:
        fail(f.recorder in ("", "hand"), "%s: recorder %r (empty or 'hand')" % (f.name, f.recorder))
        if f.recorder == "hand":
            fail(any(p.is_pointer for p in f.params),
                 "%s: a hand-written recorder entry without a pointer parameter" % f.name)
    kinds = collections.Counter(f.recorder_kind for f in db.functions)
    fail(kinds["hand"] == RECORDER_HAND, "%d hand-written recorder entries, %d expected"
         % (kinds["hand"], RECORDER_HAND))
    fail(kinds["byte"] == len(BYTE_SLOTS), "%d byte-valued recorder entries, %d expected"
         % (kinds["byte"], len(BYTE_SLOTS)))
    for first, last, plain, marker in RECORDER_RANGES:
        got = collections.Counter(f.recorder_kind for f in db.functions[first:last + 1])
        fail((got["plain"], got["marker"]) == (plain, marker),
             "recorder entries of slots %d-%d: %d plain and %d markers, expected %d and %d"
             % (first, last, got["plain"], got["marker"], plain, marker))
    fail([r[0] for r in RECORDER_RANGES[1:]] == [r[1] + 1 for r in RECORDER_RANGES[:-1]]
         and RECORDER_RANGES[-1][1] == INTERFACE_SIZE - 1, "the recorder's ranges do not cover the interface")

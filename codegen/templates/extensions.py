"""The extension tokens: `teExtension`, the name of each token and the two
name lookups, from data/extensions.tsv.

Values 0-6 are the OpenGL versions 1.2 to 3.0, 7-327 the GL extensions and
328-366 the WGL extensions; 415 stands for a name the list does not hold.
"""

import os
import re

from zyr_codegen import output
from zyr_codegen.database import Extension, read_tsv

DATA = "extensions.tsv"
COLUMNS = ["value", "enumerator", "name", "registry"]

VERSIONS = ["1_2", "1_3", "1_4", "1_5", "2_0", "2_1", "3_0"]
GL_EXTENSIONS = 321
WGL_EXTENSIONS = 39
FIRST_WGL = len(VERSIONS) + GL_EXTENSIONS
COUNT = FIRST_WGL + WGL_EXTENSIONS
UNKNOWN = 415

ENUM_HEADER = "zyr_ogl/extensionator/teExtension.h"
NAMES_HEADER = "zyr_ogl/extensionator/internal/ExtensionNames.h"
NAMES_SOURCE = "zyr_ogl/extensionator/internal/ExtensionNames.cpp"
TEST_CASES = "zyr_ogl/extensionator/testing/ExtensionCases.h"
OUTPUTS = [ENUM_HEADER, NAMES_HEADER, NAMES_SOURCE, TEST_CASES]


_IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z_0-9]*\Z")


class DataError(ValueError):
    """The data breaks a rule the generated code relies on."""


def read(data_dir, name, columns):
    """The rows of a data file that must have `columns` (see read_tsv)."""
    header, rows = read_tsv(os.path.join(data_dir, name))
    if header != columns:
        raise DataError("%s: columns %s, expected %s" % (name, header, columns))
    return rows


def fail_if(errors, source):
    if errors:
        raise DataError("%s:\n  %s" % (source, "\n  ".join(errors)))


def is_identifier(text):
    return bool(_IDENTIFIER.match(text))


def load(data_dir):
    out = []
    for row in read(data_dir, DATA, COLUMNS):
        if not row["value"].isdigit():
            raise DataError("%s:%d: value %r is not a number" % (DATA, row["__line__"], row["value"]))
        out.append(Extension(int(row["value"]), row["enumerator"], row["name"]))
    return out


def _folded(name):
    # Letters folded to lower case, compared byte by byte: "_" then sorts
    # before every letter.
    return name.lower().encode("ascii")


def check(exts):
    """Every rule the token list follows; raises GenerationError naming each breach."""
    errors = []
    if [e.value for e in exts] != list(range(COUNT)):
        errors.append("values are not 0 to %d in order" % (COUNT - 1))
    for e in exts[: len(VERSIONS)]:
        want = VERSIONS[e.value] if e.value < len(VERSIONS) else None
        if want is None or e.name != "GL_VERSION_" + want or e.enumerator != "OPEN_GL_" + want:
            errors.append("value %d: %s/%s is not a version token in order" % (e.value, e.enumerator, e.name))
    gl = exts[len(VERSIONS):FIRST_WGL]
    wgl = exts[FIRST_WGL:]
    if len(gl) != GL_EXTENSIONS or len(wgl) != WGL_EXTENSIONS:
        errors.append("%d GL and %d WGL extensions, expected %d and %d"
                      % (len(gl), len(wgl), GL_EXTENSIONS, WGL_EXTENSIONS))
    for e in gl + wgl:
        prefix = "GL_" if e.value < FIRST_WGL else "WGL_"
        if not e.name.startswith(prefix) or not is_identifier(e.name):
            errors.append("value %d: %r is not a %s extension name" % (e.value, e.name, prefix))
        if e.enumerator != e.name.upper():
            errors.append("value %d: enumerator %s is not %s in upper case" % (e.value, e.enumerator, e.name))
    for a, b in zip(gl, gl[1:]):
        if _folded(a.name) >= _folded(b.name):
            errors.append("GL extensions out of folded order: %s (%d) before %s" % (a.name, a.value, b.name))
    for a, b in zip(wgl, wgl[1:]):
        if a.name.encode("ascii") >= b.name.encode("ascii"):
            errors.append("WGL extensions out of byte order: %s (%d) before %s" % (a.name, a.value, b.name))
    for what, key in (("name", lambda e: e.name), ("enumerator", lambda e: e.enumerator)):
        seen = set()
        for e in exts:
            if key(e) in seen:
                errors.append("%s %s occurs twice" % (what, key(e)))
            seen.add(key(e))
    if "UNKNOWN_EXTENSION" in {e.enumerator for e in exts}:
        errors.append("UNKNOWN_EXTENSION is reserved for the value %d" % UNKNOWN)
    fail_if(errors, DATA)


def _enum_header(exts):
    body = "\n".join("    %s = %d," % (e.enumerator, e.value) for e in exts)
    return """\
#pragma once

namespace ZYR::OGL {

// One token per OpenGL version from 1.2 (0 to 6), per GL extension (7 to %(last_gl)d)
// and per WGL extension (%(first_wgl)d to %(last)d). An extension name that is not
// in the list maps to UNKNOWN_EXTENSION.
enum teExtension : int {
%(body)s
    UNKNOWN_EXTENSION = %(unknown)d
};

} // namespace ZYR::OGL
""" % dict(body=body, last_gl=FIRST_WGL - 1, first_wgl=FIRST_WGL, last=COUNT - 1, unknown=UNKNOWN)


def _names_header():
    return """\
#pragma once

#include "zyr_ogl/extensionator/teExtension.h"

namespace ZYR::OGL::internal {

constexpr int firstWGLExtension = %(first_wgl)d;
constexpr int numberOfExtensions = %(count)d;

// The name by which a driver announces the token's version or extension;
// null for a value that is no token's.
char const* extensionName(teExtension token);

// The token whose name equals the argument exactly, case and all:
// nameToEnumGL knows the version and GL extension names (0 to %(last_gl)d),
// nameToEnumWGL the WGL extension names (%(first_wgl)d to %(last)d). Any other
// name, and a null pointer, gives UNKNOWN_EXTENSION.
teExtension nameToEnumGL(char const* name);
teExtension nameToEnumWGL(char const* name);

} // namespace ZYR::OGL::internal
""" % dict(first_wgl=FIRST_WGL, count=COUNT, last_gl=FIRST_WGL - 1, last=COUNT - 1)


def _names_source(exts):
    names = "\n".join('    "%s",' % e.name for e in exts)
    return """\
#include "zyr_ogl/extensionator/internal/ExtensionNames.h"

#include <cstring>

namespace ZYR::OGL::internal {

namespace {

char const* const names[numberOfExtensions] = {
%(names)s
};

// Compared in value order, the first equal name wins; the names are distinct,
// so the order only matters for speed.
teExtension find(char const* name, int first, int end)
{
    if (name == nullptr) {
        return UNKNOWN_EXTENSION;
    }
    for (int value = first; value < end; ++value) {
        if (std::strcmp(names[value], name) == 0) {
            return static_cast<teExtension>(value);
        }
    }
    return UNKNOWN_EXTENSION;
}

} // namespace

char const* extensionName(teExtension token)
{
    int const value = static_cast<int>(token);
    return value >= 0 && value < numberOfExtensions ? names[value] : nullptr;
}

teExtension nameToEnumGL(char const* name)
{
    return find(name, 0, firstWGLExtension);
}

teExtension nameToEnumWGL(char const* name)
{
    return find(name, firstWGLExtension, numberOfExtensions);
}

} // namespace ZYR::OGL::internal
""" % dict(names=names)


def _test_cases(exts):
    rows = "\n".join('    {ZYR::OGL::%s, "%s"},' % (e.enumerator, e.name) for e in exts)
    return """\
#pragma once

// Test support: every token by its enumerator, with its name.

#include "zyr_ogl/extensionator/teExtension.h"

namespace ZYR::OGL::testing {

struct ExtensionCase {
    teExtension token;
    char const* name;
};

inline constexpr ExtensionCase extensionCases[] = {
%(rows)s
};

} // namespace ZYR::OGL::testing
""" % dict(rows=rows)


def generate(data_dir, out_dir):
    """Checks the data and writes OUTPUTS below out_dir; returns their paths."""
    exts = load(data_dir)
    check(exts)
    texts = {
        ENUM_HEADER: _enum_header(exts),
        NAMES_HEADER: _names_header(),
        NAMES_SOURCE: _names_source(exts),
        TEST_CASES: _test_cases(exts),
    }
    return [output.write(out_dir, rel, texts[rel], "extensions") for rel in OUTPUTS]

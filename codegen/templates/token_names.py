"""The GL token-name table behind `TokenName`, and `boolToString`, from
data/token_names.tsv (one row per value, in value order).
"""

import collections
import re

from zyr_codegen import output

from .extensions import DataError, fail_if, is_identifier, read

DATA = "token_names.tsv"
COLUMNS = ["value", "name", "registry"]

ROWS = 2198
LOW_ROWS = 2180
LOW_LIMIT = 0x904B
# The only rows above 0xFFFF: attribute and PGI hint bits, and the two masks.
HIGH_VALUES = sorted({0x00010000, 0x00020000, 0x00040000, 0x00080000, 0x000FFFFF, 0xFFFFFFFF}
                     | {1 << bit for bit in range(20, 32)})
# Rows per vendor suffix ("" for names without one).
SUFFIXES = {
    "": 1100, "NV": 357, "EXT": 276, "ARB": 166, "ATI": 82, "SGIX": 54, "APPLE": 36,
    "SGIS": 21, "SUN": 20, "OES": 12, "PGI": 11, "ATIX": 10, "OML": 10, "INGR": 9,
    "MESAX": 6, "INTEL": 5, "3DFX": 5, "NVX": 5, "WIN": 3, "SGI": 2, "HP": 2,
    "SUNX": 2, "REND": 2, "MESA": 2,
}
UNKNOWN = "Unknown Token"

SOURCE = "zyr_ogl/extensionator/TokenName.cpp"
OUTPUTS = [SOURCE]

_VALUE = re.compile(r"0x[0-9A-F]{4}([0-9A-F]{4})?\Z")


def load(data_dir):
    """[(value, name)] in file order."""
    out = []
    for row in read(data_dir, DATA, COLUMNS):
        if not _VALUE.match(row["value"]):
            raise DataError("%s:%d: value %r is not 0x and 4 or 8 upper-case hex digits"
                            % (DATA, row["__line__"], row["value"]))
        out.append((int(row["value"], 16), row["name"]))
    return out


def suffix(name):
    last = name.rsplit("_", 1)[-1]
    return last if last in SUFFIXES and last else ""


def check(rows):
    """Every rule the table follows; raises GenerationError naming each breach."""
    errors = []
    if len(rows) != ROWS:
        errors.append("%d rows, expected %d" % (len(rows), ROWS))
    for (a, na), (b, nb) in zip(rows, rows[1:]):
        if a >= b:
            errors.append("0x%X %s is not below 0x%X %s" % (a, na, b, nb))
    names = collections.Counter(n for _, n in rows)
    errors += ["name %s occurs %d times" % (n, c) for n, c in sorted(names.items()) if c > 1]
    errors += ["0x%X: %r is not a GL token name" % (v, n) for v, n in rows
               if not (n.startswith("GL_") and is_identifier(n))]
    low = sum(1 for v, _ in rows if v <= LOW_LIMIT)
    if low != LOW_ROWS:
        errors.append("%d rows up to 0x%X, expected %d" % (low, LOW_LIMIT, LOW_ROWS))
    high = [v for v, _ in rows if v > LOW_LIMIT]
    if high != HIGH_VALUES:
        errors.append("values above 0x%X are %s, expected %s"
                      % (LOW_LIMIT, [hex(v) for v in high], [hex(v) for v in HIGH_VALUES]))
    counts = collections.Counter(suffix(n) for _, n in rows)
    for s in sorted(set(SUFFIXES) | set(counts)):
        if counts[s] != SUFFIXES.get(s, 0):
            errors.append("%d names with suffix %r, expected %d" % (counts[s], s, SUFFIXES.get(s, 0)))
    fail_if(errors, DATA)


def _source(rows):
    values = "\n".join("    0x%08Xu," % v for v, _ in rows)
    names = "\n".join('    "%s", // 0x%X' % (n, v) for v, n in rows)
    return """\
#include "zyr_ogl/extensionator/TokenName.h"

#include <algorithm>

namespace {

constexpr unsigned rowCount = %(count)d;

// Ascending, so a value is found by bisection; names[i] belongs to values[i].
GLenum const values[rowCount] = {
%(values)s
};

char const* const names[rowCount] = {
%(names)s
};

} // namespace

extern "C" ZYR_OGL_API char const* TokenName(GLenum value)
{
    GLenum const* const end = values + rowCount;
    GLenum const* const row = std::lower_bound(values, end, value);
    if (row == end || *row != value) {
        return "%(unknown)s";
    }
    return names[row - values];
}

extern "C" ZYR_OGL_API char const* boolToString(GLboolean value)
{
    return value != 0 ? "GL_TRUE" : "GL_FALSE";
}
""" % dict(count=len(rows), values=values, names=names, unknown=UNKNOWN)


def generate(data_dir, out_dir):
    """Checks the data and writes OUTPUTS below out_dir; returns their paths."""
    rows = load(data_dir)
    check(rows)
    return [output.write(out_dir, SOURCE, _source(rows), "token_names")]

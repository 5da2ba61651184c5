#!/usr/bin/env python3
"""Compare the extension names and the token-name table with the Khronos registry.

    check_names_registry.py [--gl PATH] [--wgl PATH]

Every row of data/token_names.tsv says what the registry (gl.xml) holds for
its name: "same" (that name at that value), "absent" (no such name) or the
registry's other value. Every row of data/extensions.tsv says whether
gl.xml or wgl.xml lists the extension ("listed" or "absent"). This script
fails when a row's statement is wrong, and when the number of departures is
not the known one, so a mistyped name cannot hide as "absent". The build
never runs it; the test suite does.
"""

import argparse
import collections
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from templates import extensions, token_names  # noqa: E402

REGISTRY = "/usr/share/khronos-api"
# Departures the tables are known to have.
ABSENT_TOKEN_NAMES = 77
OTHER_TOKEN_VALUES = 15
ABSENT_EXTENSIONS = 23


def registry_values(gl_xml):
    """Token name -> set of values, OpenGL (not ES) definitions only."""
    values = collections.defaultdict(set)
    for enums in ET.parse(gl_xml).getroot().iter("enums"):
        for e in enums.findall("enum"):
            if e.get("api") in (None, "gl"):
                values[e.get("name")].add(int(e.get("value"), 0) & 0xFFFFFFFF)
    return values


def registry_extensions(*paths):
    names = set()
    for path in paths:
        root = ET.parse(path).getroot()
        names.update(e.get("name") for e in root.iter("extension"))
        names.update(e.get("name") for e in root.iter("feature"))
    return names


def check_tokens(rows, values):
    errors, tally = [], collections.Counter()
    for row in rows:
        value, name, said = int(row["value"], 16), row["name"], row["registry"]
        known = values.get(name)
        if known is None:
            actual = "absent"
        elif value in known:
            actual = "same"
        else:
            actual = "0x%04X" % min(known)
        tally[actual if actual in ("same", "absent") else "other"] += 1
        if said != actual:
            errors.append("token_names.tsv:%d: %s at %s: the registry says %s, the row %s"
                          % (row["__line__"], name, row["value"], actual, said))
    if tally["absent"] != ABSENT_TOKEN_NAMES:
        errors.append("%d token names absent from the registry, expected %d" % (tally["absent"], ABSENT_TOKEN_NAMES))
    if tally["other"] != OTHER_TOKEN_VALUES:
        errors.append("%d token names at other registry values, expected %d" % (tally["other"], OTHER_TOKEN_VALUES))
    return errors


def check_extensions(rows, listed):
    errors = []
    for row in rows:
        actual = "listed" if row["name"] in listed else "absent"
        if row["registry"] != actual:
            errors.append("extensions.tsv:%d: %s is %s in the registry, the row says %s"
                          % (row["__line__"], row["name"], actual, row["registry"]))
    absent = sum(1 for row in rows if row["name"] not in listed)
    if absent != ABSENT_EXTENSIONS:
        errors.append("%d extension names absent from the registry, expected %d" % (absent, ABSENT_EXTENSIONS))
    return errors


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--gl", default=os.path.join(REGISTRY, "gl.xml"))
    ap.add_argument("--wgl", default=os.path.join(REGISTRY, "wgl.xml"))
    ap.add_argument("--data", default=os.path.join(HERE, "data"))
    args = ap.parse_args(argv)
    errors = check_tokens(extensions.read(args.data, token_names.DATA, token_names.COLUMNS),
                          registry_values(args.gl))
    errors += check_extensions(extensions.read(args.data, extensions.DATA, extensions.COLUMNS),
                               registry_extensions(args.gl, args.wgl))
    for e in errors:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())

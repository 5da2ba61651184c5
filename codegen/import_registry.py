#!/usr/bin/env python3
"""Rebuild the signature columns of the function database.

Reads the database (data/functions.tsv: its order, grouping and every
column it does not own stay as they are), the registry (gl.xml), the
interface's deviations (data/deviations.tsv) and the tracer's argument
forms (data/tracer_forms.tsv), and writes the database again with the
columns registry, result, params, cpp, driver and forms rebuilt.

    import_registry.py [--registry PATH] [--check]

--check writes nothing and fails when the database is not what an import
would write (the test suite runs it so).  The build never runs this script.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zyr_codegen import gltypes, registry  # noqa: E402
from zyr_codegen.database import BASE_COLUMNS, FUNCTIONS  # noqa: E402
from zyr_codegen.datafiles import DATA_DIR, DatabaseError, read_tracer_forms, read_tsv  # noqa: E402
from zyr_codegen.decl import parse_decl, parse_signature  # noqa: E402

DEVIATIONS = os.path.join(DATA_DIR, "deviations.tsv")

HEADER_COMMENT = """\
# The function database: one row per entry of the GL interceptor interface,
# in slot order.  The columns registry, result, params, cpp, driver and
# forms are written by import_registry.py; the others are kept by hand.
# codegen/README.md describes every column.
"""


class ImportError_(Exception):
    pass


def signature_text(result, params):
    return "%s (%s)" % (result.gl(), ", ".join(t.gl(n) for t, n in params))


def read_deviations(path=DEVIATIONS):
    _, rows = read_tsv(path)
    by_function = {}
    for row in rows:
        by_function.setdefault(row["function"], []).append(row)
    return by_function


def build_signature(name, commands, deviations):
    """(interface result, interface params, driver result, driver params)."""
    rows = deviations.get(name, [])
    kinds = [r["what"] for r in rows]
    where = ", ".join("line %d" % r["__line__"] for r in rows)
    if name in commands:
        if "signature" in kinds or "clone" in kinds:
            raise ImportError_("%s is in the registry; the deviations (%s) type it again" % (name, where))
        driver = commands[name]
    elif "clone" in kinds:
        twin = next(r["declares"] for r in rows if r["what"] == "clone")
        if twin not in commands:
            raise ImportError_("%s: its twin %s is not in the registry" % (name, twin))
        driver = commands[twin]
    elif "signature" in kinds:
        driver = parse_signature(next(r["declares"] for r in rows if r["what"] == "signature"))
    else:
        raise ImportError_("%s is not in the registry and the deviations give no signature" % name)
    result, params = driver[0], list(driver[1])
    for row in rows:
        what = row["what"]
        if what in ("signature", "clone"):
            continue
        if what == "interface":
            result, params = parse_signature(row["declares"])
            continue
        index = next((i for i, (_, n) in enumerate(driver[1]) if n == what), None)
        if index is None or len(params) != len(driver[1]):
            raise ImportError_("deviations line %d: %s has no parameter %r"
                               % (row["__line__"], name, what))
        params[index] = parse_decl(row["declares"])
    return result, params, driver[0], list(driver[1])


def rebuild(rows, commands, deviations, listed_forms):
    used = set()
    for row in rows:
        name = row["name"]
        used.add(name)
        result, params, d_result, d_params = build_signature(name, commands, deviations)
        row["registry"] = "listed" if name in commands else "absent"
        row["result"] = result.gl()
        row["params"] = ", ".join(t.gl(n) for t, n in params)
        cpp_params = ", ".join(gltypes.interface_type(t).cpp() for t, _ in params)
        row["cpp"] = "%s (%s)" % (gltypes.interface_type(result).cpp(), cpp_params)
        same = d_result == result and [t for t, _ in d_params] == [t for t, _ in params]
        row["driver"] = "" if same else signature_text(d_result, d_params)
        slot = int(row["slot"])
        if slot not in listed_forms:
            raise ImportError_("tracer forms: slot %d (%s) is not listed" % (slot, name))
        listed_name, forms = listed_forms[slot]
        if listed_name != name:
            raise ImportError_("tracer forms: slot %d is %s, the database has %s"
                               % (slot, listed_name, name))
        if len(forms) != len(params):
            raise ImportError_("tracer forms: %s lists %d forms for %d parameters"
                               % (name, len(forms), len(params)))
        row["forms"] = ",".join(forms)
    unused = sorted(set(deviations) - used)
    if unused:
        raise ImportError_("deviations name functions the interface lacks: %s" % ", ".join(unused))


def render(header, rows):
    out = [HEADER_COMMENT, "\t".join(header) + "\n"]
    for row in rows:
        out.append("\t".join(row.get(c, "") for c in header).rstrip("\t") + "\n")
    return "".join(out)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("--registry", default=registry.DEFAULT_PATH)
    ap.add_argument("--database", default=FUNCTIONS)
    ap.add_argument("--check", action="store_true",
                    help="fail when the database differs from a fresh import; write nothing")
    args = ap.parse_args(argv)
    try:
        header, rows = read_tsv(args.database)
        header = list(BASE_COLUMNS) + [c for c in header if c not in BASE_COLUMNS]
        rebuild(rows, registry.read_commands(args.registry), read_deviations(), read_tracer_forms(DATA_DIR))
    except (ImportError_, DatabaseError, ValueError) as e:
        print("import_registry: %s" % e, file=sys.stderr)
        return 1
    text = render(header, rows)
    with open(args.database, encoding="utf-8") as f:
        current = f.read()
    if args.check:
        if current != text:
            old = current.splitlines()
            new = text.splitlines()
            diff = [(a, b) for a, b in zip(old, new) if a != b]
            print("import_registry: the database is not what the registry and the deviations give"
                  " (%d rows differ); first: %s" % (len(diff) + abs(len(old) - len(new)),
                                                    diff[0][0] if diff else "(length)"),
                  file=sys.stderr)
            return 1
        return 0
    if current != text:
        with open(args.database, "w", encoding="utf-8") as f:
            f.write(text)
    changed = sum(1 for a, b in zip(current.splitlines(), text.splitlines()) if a != b)
    print("import_registry: %d rows, %d changed" % (len(rows), changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Run generator templates.

    generate.py --out DIR TEMPLATE...     write the templates' files below DIR
    generate.py --list TEMPLATE...        print the files they write, one a line
    generate.py --templates               print the registered templates

Templates are the modules named in templates/__init__.py.  Every template
reads the data files below codegen/data (or --data DIR); the ones built on
the function database run its self-checks first, so a failed check fails
the build with its message.
"""

import argparse
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import templates  # noqa: E402
from zyr_codegen.database import DatabaseError  # noqa: E402


def template(name):
    if name not in templates.TEMPLATES:
        raise SystemExit("generate.py: no template %r (registered: %s)"
                         % (name, ", ".join(templates.TEMPLATES)))
    return importlib.import_module("templates." + name)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Run generator templates.")
    ap.add_argument("names", nargs="*", metavar="TEMPLATE")
    ap.add_argument("--out", help="root of the generated files")
    ap.add_argument("--data", default=os.path.join(HERE, "data"), help="the data files")
    ap.add_argument("--list", action="store_true", help="print the outputs, write nothing")
    ap.add_argument("--templates", action="store_true", help="print the registered templates")
    args = ap.parse_args(argv)
    if args.templates:
        print("\n".join(templates.TEMPLATES))
        return 0
    modules = [template(n) for n in args.names]
    if args.list:
        for m in modules:
            print("\n".join(m.OUTPUTS))
        return 0
    if not args.out:
        ap.error("--out is required")
    for name, m in zip(args.names, modules):
        try:
            m.generate(args.data, args.out)
        except (DatabaseError, ValueError) as e:
            print("generate.py: template %s: %s" % (name, e), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Fails when a library or program of the build links Mesa's OpenGL or GLU.

    check_driver_links.py DIR...

Only the platform layer may reach the driver, and it loads libOpenGL and
libGLU at run time (privately), so no ELF file below the given folders may
name them, or libGL, among its needed libraries.
"""

import os
import re
import subprocess
import sys

FORBIDDEN = re.compile(r"\[(libOpenGL|libGLU|libGL)\.so[.0-9]*\]")


def elf_files(folders):
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    if f.read(4) == b"\x7fELF":
                        yield path


def main(folders):
    bad = []
    checked = 0
    for path in elf_files(folders):
        checked += 1
        dynamic = subprocess.run(["readelf", "-d", path], capture_output=True, text=True).stdout
        bad += ["%s needs %s" % (path, m.group(0)) for m in FORBIDDEN.finditer(dynamic)]
    if bad:
        raise SystemExit("\n".join(bad))
    if checked == 0:
        raise SystemExit("check_driver_links.py: no ELF file in %s" % ", ".join(folders))
    print("%d files, none links the OpenGL driver" % checked)


if __name__ == "__main__":
    main(sys.argv[1:])

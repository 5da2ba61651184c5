#!/usr/bin/env python3
"""Runs a replay that must stop: it passes when the program exits with
status 1, its output holds the text, and no sanitizer reported.

    replay_stops.py <text> <program> [arguments...]
"""

import subprocess
import sys


def expect_stop(command, expected, label):
    """0 when command stops as a replay must, else 1 with the reasons."""
    run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    output = run.stdout.decode("utf-8", "replace")
    print(output, end="")
    failures = []
    if run.returncode != 1:
        failures.append("exit status %d, not 1" % run.returncode)
    if expected not in output:
        failures.append("no line with: " + expected)
    # A sanitizer's report exits 1 too: the text alone does not prove a clean stop.
    if "Sanitizer" in output or "runtime error:" in output:
        failures.append("a sanitizer reported")
    for failure in failures:
        print("%s: %s" % (label, failure))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(expect_stop(sys.argv[2:], sys.argv[1], "replay_stops"))

"""Reading the generator's data files (codegen/data): the tab-separated
format they share, and the error every reader and self-check raises."""

import os

DATA_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data")


class DatabaseError(Exception):
    """A row that cannot be read, or a failed self-check."""


def read_tsv(path):
    """Rows of a tab-separated file as dicts; '#' lines are comments.

    Returns (header, rows); each row also carries its line number under
    the key '__line__'.
    """
    header = None
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if header is None:
                header = cells
                continue
            if len(cells) > len(header):
                raise DatabaseError("%s:%d: %d cells, the header has %d"
                                    % (path, number, len(cells), len(header)))
            cells += [""] * (len(header) - len(cells))
            row = dict(zip(header, cells))
            row["__line__"] = number
            rows.append(row)
    if header is None:
        raise DatabaseError("%s: no header line" % path)
    return header, rows


def read_tracer_forms(data_dir):
    """{slot: (GL name, [form, ...])} of the tracer's list, data/tracer_forms.tsv."""
    path = os.path.join(data_dir, "tracer_forms.tsv")
    if not os.path.exists(path):
        raise DatabaseError("%s is missing: the tracer's forms are read from it" % path)
    _, rows = read_tsv(path)
    return {int(r["slot"]): (r["name"], [f for f in r["forms"].split(",") if f]) for r in rows}

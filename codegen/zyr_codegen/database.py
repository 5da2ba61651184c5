"""The function database: one row per GL function of the interceptor interface.

`load()` reads `data/functions.tsv` (and the other data files it is checked
against), runs every self-check and returns a `Database`.  Templates only
ever read it; see codegen/README.md for the format and the API.
"""

import os

from . import checks, gltypes
from .datafiles import DATA_DIR, DatabaseError, read_tsv
from .decl import parse_decl, parse_signature, split_list, Type

FUNCTIONS = os.path.join(DATA_DIR, "functions.tsv")

# Columns the importer owns (rebuilt from the registry and the deviations).
SIGNATURE_COLUMNS = ("registry", "result", "params", "cpp", "driver", "forms")
# Columns of the order and grouping, written once.
ORDER_COLUMNS = ("slot", "table", "name", "token")
BASE_COLUMNS = ORDER_COLUMNS + SIGNATURE_COLUMNS + ("checker", "recorder")


class Param:
    """One GL parameter of an interface entry."""

    def __init__(self, index, name, gl, driver, form):
        self.index = index
        self.name = name
        self.gl = gl  # Type: the GL type as the interface declares it
        self.cpp = gltypes.interface_type(gl)  # Type: the interface's C++ type
        self.driver = driver  # Type: the driver's GL type (None: no counterpart)
        self.form = form  # tracer form letter

    @property
    def driver_cpp(self):
        return None if self.driver is None else gltypes.driver_type(self.driver)

    @property
    def conversion(self):
        """How the argument reaches the driver; see gltypes.conversion."""
        if self.driver is None:
            return "pointee"
        return gltypes.conversion(self.cpp, self.driver_cpp)

    @property
    def is_pointer(self):
        return self.gl.is_pointer

    def decl(self):
        """The interface declaration: 'unsigned int const* params'."""
        return self.cpp.cpp(self.name)

    def gl_decl(self):
        return self.gl.gl(self.name)

    def __repr__(self):
        return "Param(%s)" % self.gl_decl()


class Function:
    """One GL function: its interface entry and, when it has one, its table entry."""

    def __init__(self, db, row):
        self._db = db
        self.row = row
        self.line = row["__line__"]
        self.slot = int(row["slot"])
        self.table = None if row["table"] in ("", "-") else int(row["table"])
        self.name = row["name"]
        self.token = row["token"]
        self.result = parse_decl(row["result"], named=False)[0]
        decls = [parse_decl(d) for d in split_list(row["params"])]
        forms = [f for f in row["forms"].split(",") if f] if row["forms"] else []
        if len(forms) != len(decls):
            raise DatabaseError("%s: %d parameters but %d forms"
                                % (self.name, len(decls), len(forms)))
        if row["driver"]:
            self.driver_result, self.driver_params = parse_signature(row["driver"])
        else:
            self.driver_result = self.result
            self.driver_params = decls
        same_shape = len(self.driver_params) == len(decls)
        self.params = [
            Param(i, n, t, self.driver_params[i][0] if same_shape else None, forms[i])
            for i, (t, n) in enumerate(decls)
        ]
        self.in_registry = row["registry"] == "listed"
        self.checker = row["checker"]
        self.recorder = row["recorder"]

    # -- names -------------------------------------------------------------
    @property
    def entry(self):
        """The interface entry's name: 'cgmTexImage2D'."""
        return "cgm" + self.name[2:]

    @property
    def short(self):
        """The GL name without its prefix: 'TexImage2D'."""
        return self.name[2:]

    @property
    def in_table(self):
        return self.table is not None

    @property
    def hand_checked(self):
        """The error checker's code for this entry is written by hand."""
        return self.checker == "hand"

    @property
    def recorder_kind(self):
        """What the recorder writes for a call.

        'hand': code of its own (records, blocks); 'marker': the unsupported
        marker, for any other entry that takes a pointer or a name text;
        'byte': a plain statement with bytes as numbers; 'plain': a plain
        statement in the tracer's forms.
        """
        if self.recorder == "hand":
            return "hand"
        forms = self.forms
        if "P" in forms or "T" in forms:
            return "marker"
        return "byte" if "C" in forms else "plain"

    # -- types -------------------------------------------------------------
    @property
    def result_cpp(self):
        return gltypes.interface_type(self.result)

    @property
    def returns(self):
        return not self.result.is_void

    @property
    def forms(self):
        return [p.form for p in self.params]

    @property
    def driver_differs(self):
        """The driver's declaration is not the interface's (GL types or shape)."""
        return bool(self.row["driver"])

    @property
    def driver_shape_differs(self):
        """The driver's function takes other parameters altogether."""
        return len(self.driver_params) != len(self.params)

    # -- rendering helpers for templates -------------------------------------
    def cpp_params(self, with_site=True, names=True):
        """'char const* file, unsigned int line, unsigned int target, ...'."""
        parts = ["char const* file", "unsigned int line"] if with_site else []
        if not names:
            parts = ["char const*", "unsigned int"] if with_site else []
        for p in self.params:
            parts.append(p.decl() if names else p.cpp.cpp())
        return ", ".join(parts)

    def arg_names(self, with_site=True):
        names = (["file", "line"] if with_site else []) + [p.name for p in self.params]
        return ", ".join(names)

    def entry_decl(self):
        """'unsigned char cgmIsTexture(char const* file, unsigned int line, unsigned int texture)'."""
        return "%s %s(%s)" % (self.result_cpp.cpp(), self.entry, self.cpp_params())

    def cpp_signature(self):
        """The database's cpp column: 'void (unsigned int, float)'."""
        return "%s (%s)" % (self.result_cpp.cpp(), ", ".join(p.cpp.cpp() for p in self.params))

    def driver_pointer_type(self, var=""):
        """The table member's declaration in the driver's GL types."""
        params = ", ".join(t.gl(n) for t, n in self.driver_params) or "void"
        return "%s (APIENTRYP %s)(%s)" % (self.driver_result.gl(), var or self.name, params)

    def __repr__(self):
        return "Function(%d %s)" % (self.slot, self.name)


class Token:
    """A version or extension with entry points: one loader."""

    def __init__(self, name, functions):
        self.name = name
        self.functions = functions

    @property
    def first(self):
        return self.functions[0].table

    @property
    def last(self):
        return self.functions[-1].table

    @property
    def loader(self):
        return "init_" + self.name

    def __repr__(self):
        return "Token(%s %d-%d)" % (self.name, self.first, self.last)


class Extension:
    """A teExtension token: value, enumerator ('OPEN_GL_1_2') and name ('GL_VERSION_1_2')."""

    __slots__ = ("value", "enumerator", "name")

    def __init__(self, value, enumerator, name):
        self.value, self.enumerator, self.name = value, enumerator, name


class Database:
    def __init__(self, header, rows, data_dir):
        self.data_dir = data_dir
        self.path = os.path.join(data_dir, "functions.tsv")
        self.header = header
        self.functions = [Function(self, r) for r in rows]
        self.by_name = {f.name: f for f in self.functions}
        self.table = [f for f in self.functions if f.in_table]
        self.tokens = []
        for f in self.table:
            if not self.tokens or self.tokens[-1].name != f.token:
                self.tokens.append(Token(f.token, []))
            self.tokens[-1].functions.append(f)
        self.extensions = _load_extensions(data_dir)

    def function(self, name):
        return self.by_name[name]

    def groups(self):
        """[(label, [Function, ...])]: OpenGL 1.1, then each token with entry points.

        The label names the group and its slots, for a comment above it.
        """
        out = [("OpenGL 1.1 (slots 0-335, in ASCII order)", self.opengl_1_1())]
        for t in self.tokens:
            out.append(("%s (slots %d-%d, table entries %d-%d)"
                        % (t.name, t.first + 336, t.last + 336, t.first, t.last), t.functions))
        return out

    def opengl_1_1(self):
        return [f for f in self.functions if not f.in_table]


def _load_extensions(data_dir):
    """The teExtension tokens in value order, or None while their data file is missing."""
    path = os.path.join(data_dir, "extensions.tsv")
    if not os.path.exists(path):
        return None
    _, rows = read_tsv(path)
    return [Extension(int(r["value"]), r["enumerator"], r["name"]) for r in rows]


_cache = {}


def load(data_dir=DATA_DIR, check=True):
    """The database of `data_dir`, read and checked once per process."""
    key = (os.path.abspath(data_dir), check)
    if key not in _cache:
        _cache[key] = _load(data_dir, check)
    return _cache[key]


def _load(data_dir, check):
    path = os.path.join(data_dir, "functions.tsv")
    header, rows = read_tsv(path)
    missing = [c for c in BASE_COLUMNS if c not in header]
    if missing:
        raise DatabaseError("%s: missing columns %s" % (path, ", ".join(missing)))
    try:
        db = Database(header, rows, data_dir)
    except (ValueError, KeyError) as e:
        raise DatabaseError("%s: %s" % (path, e))
    if check:
        checks.run(db)
    return db

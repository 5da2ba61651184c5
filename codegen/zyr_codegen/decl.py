"""C declarations of GL parameters and results: parsing and rendering.

A declaration is kept as a `Type` (base type, const of the base, one const
flag per pointer level, an optional array extent) plus a name.  GL
declarations are written the registry's way ("const GLfloat *v"); C++
declarations of the interface are written with const after what it
qualifies ("float const* v").
"""

import re

_TOKEN = re.compile(r"\s*(\*|\[\s*\d+\s*\]|[A-Za-z_][A-Za-z_0-9]*)")


class DeclError(ValueError):
    pass


class Type:
    __slots__ = ("base", "base_const", "ptrs", "array")

    def __init__(self, base, base_const=False, ptrs=(), array=None):
        self.base = base
        self.base_const = bool(base_const)
        self.ptrs = tuple(bool(c) for c in ptrs)  # const flag per level, outermost last
        self.array = array  # extent of an array parameter ("const GLfloat m[16]")

    # -- structure ---------------------------------------------------------
    @property
    def depth(self):
        """Levels of indirection; an array parameter counts as one."""
        return len(self.ptrs) + (1 if self.array is not None else 0)

    @property
    def is_pointer(self):
        return self.depth > 0

    @property
    def is_void(self):
        return self.base in ("void", "GLvoid") and self.depth == 0

    def pointee_const(self):
        """Const of what the outermost pointer points to."""
        if self.array is not None:
            return self.ptrs[-1] if self.ptrs else self.base_const
        if len(self.ptrs) >= 2:
            return self.ptrs[-2]
        return self.base_const

    def top_const(self):
        if self.array is not None or not self.ptrs:
            return False if self.array is not None else self.base_const
        return self.ptrs[-1]

    def without_top_const(self):
        if self.array is not None:
            return self
        if self.ptrs:
            return Type(self.base, self.base_const, self.ptrs[:-1] + (False,))
        return Type(self.base, False)

    def as_pointer(self):
        """The type a parameter of this type decays to (arrays become pointers)."""
        if self.array is None:
            return self
        return Type(self.base, self.base_const, self.ptrs + (False,))

    def with_base(self, base):
        return Type(base, self.base_const, self.ptrs, self.array)

    def key(self):
        return (self.base, self.base_const, self.ptrs, self.array)

    def __eq__(self, other):
        return isinstance(other, Type) and self.key() == other.key()

    def __hash__(self):
        return hash(self.key())

    def __repr__(self):
        return "Type(%r)" % self.gl()

    # -- rendering ---------------------------------------------------------
    def gl(self, name=""):
        """Registry style: 'const GLchar *const*name'."""
        text = ("const " if self.base_const else "") + self.base
        if self.ptrs:
            text += " " + "".join("*const" if c else "*" for c in self.ptrs)
        if name:
            text += name if text.endswith("*") else " " + name
        if self.array is not None:
            text += "[%d]" % self.array
        return text

    def cpp(self, name=""):
        """Const after what it qualifies: 'char const* const* name'."""
        text = self.base + (" const" if self.base_const else "")
        for c in self.ptrs:
            text += "*" + (" const" if c else "")
        if name:
            text += " " + name
        if self.array is not None:
            text += "[%d]" % self.array
        return text


def parse_decl(text, named=True):
    """Parse 'const GLfloat *v', 'GLdouble const m[16]', 'void'.

    Returns (Type, name); name is '' when `named` is false.
    """
    src = text.strip()
    tokens = []
    pos = 0
    while pos < len(src):
        m = _TOKEN.match(src, pos)
        if not m:
            raise DeclError("cannot read declaration %r" % text)
        tokens.append(m.group(1))
        pos = m.end()
        while pos < len(src) and src[pos].isspace():
            pos += 1
    array = None
    if tokens and tokens[-1].startswith("["):
        array = int(tokens.pop()[1:-1])
    name = ""
    if named:
        if len(tokens) < 2 or not re.match(r"[A-Za-z_]", tokens[-1]) or tokens[-1] == "const":
            raise DeclError("declaration %r has no name" % text)
        name = tokens.pop()
    base = None
    base_const = False
    ptrs = []
    words = []
    for tok in tokens:
        if tok == "const":
            if ptrs:
                ptrs[-1] = True
            else:
                base_const = True
        elif tok == "*":
            if base is None:
                if not words:
                    raise DeclError("declaration %r has no type" % text)
                base = " ".join(words)
            ptrs.append(False)
        else:
            if ptrs:
                raise DeclError("unexpected %r in %r" % (tok, text))
            words.append(tok)
    if base is None:
        if not words:
            raise DeclError("declaration %r has no type" % text)
        base = " ".join(words)
    return Type(base, base_const, ptrs, array), name


def split_list(text):
    """Split a parameter list 'GLenum a, const GLfloat *b' (empty or 'void' is none)."""
    text = text.strip()
    if text in ("", "void"):
        return []
    return [part.strip() for part in text.split(",")]


_SIG = re.compile(r"^(.*?)\s*\((.*)\)\s*$")


def parse_signature(text):
    """'GLuint (GLenum type)' -> (result Type, [(Type, name), ...])."""
    m = _SIG.match(text.strip())
    if not m:
        raise DeclError("cannot read signature %r" % text)
    result, _ = parse_decl(m.group(1), named=False)
    params = [parse_decl(p) for p in split_list(m.group(2))]
    return result, params

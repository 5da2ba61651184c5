"""What each GL type is in the interface, in the driver, and how the tracer writes it."""

from .decl import Type

# C++ type of each GL type in the interceptor interface.  GLhalfNV travels as
# a full 32-bit value there (arrays of it too), unlike in the driver.
INTERFACE = {
    "GLenum": "unsigned int",
    "GLbitfield": "unsigned int",
    "GLuint": "unsigned int",
    "GLhandleARB": "unsigned int",
    "GLhalfNV": "unsigned int",
    "GLint": "int",
    "GLsizei": "int",
    "GLboolean": "unsigned char",
    "GLubyte": "unsigned char",
    "GLbyte": "signed char",
    "GLshort": "short",
    "GLushort": "unsigned short",
    "GLfloat": "float",
    "GLclampf": "float",
    "GLdouble": "double",
    "GLclampd": "double",
    "GLintptr": "std::int64_t",
    "GLsizeiptr": "std::int64_t",
    "GLintptrARB": "std::int64_t",
    "GLsizeiptrARB": "std::int64_t",
    "GLint64EXT": "std::int64_t",
    "GLint64": "std::int64_t",
    "GLuint64EXT": "std::uint64_t",
    "GLuint64": "std::uint64_t",
    "GLchar": "char",
    "GLcharARB": "char",
    "GLvoid": "void",
    "void": "void",
}

# The same for the driver's declarations (the system GL headers): only the
# half float differs.
DRIVER = dict(INTERFACE, GLhalfNV="unsigned short")

# Tracer argument forms by GL type of a value parameter.
FORMS = {
    "GLenum": "E",
    "GLboolean": "B",
    "GLhandleARB": "H",
    "GLuint": "U",
    "GLbitfield": "U",
    "GLhalfNV": "U",
    "GLint": "I",
    "GLsizei": "I",
    "GLshort": "S",
    "GLushort": "US",
    "GLfloat": "F",
    "GLclampf": "F",
    "GLdouble": "D",
    "GLclampd": "D",
    "GLintptr": "W",
    "GLsizeiptr": "W",
    "GLintptrARB": "W",
    "GLsizeiptrARB": "W",
    "GLuint64EXT": "Q",
    "GLuint64": "Q",
    "GLbyte": "C",
    "GLubyte": "C",
}

# Every letter a forms list may hold: the ones above, P (pointer), T (a
# NUL-terminated name given to GL) and FP (a float written plainly, chosen
# per entry, never derived from a type).
ALL_FORMS = set(FORMS.values()) | {"P", "T", "FP"}


class TypeError_(ValueError):
    pass


def interface_type(gl_type):
    """The interface's C++ type for a GL declaration's type."""
    return _mapped(gl_type, INTERFACE)


def driver_type(gl_type):
    """The C++ type a driver declaration stands for on this platform."""
    return _mapped(gl_type, DRIVER)


def _mapped(gl_type, table):
    try:
        base = table[gl_type.base]
    except KeyError:
        raise TypeError_("GL type %r has no C++ type" % gl_type.base)
    return gl_type.with_base(base)


def derived_form(gl_type):
    """The tracer form that a parameter's GL type gives it."""
    if gl_type.is_pointer:
        if gl_type.depth == 1 and gl_type.base in ("GLchar", "GLcharARB") and gl_type.pointee_const():
            return "T"
        return "P"
    try:
        return FORMS[gl_type.base]
    except KeyError:
        raise TypeError_("GL type %r has no tracer form" % gl_type.base)


def is_known(base):
    return base in INTERFACE


def conversion(iface, driver):
    """How an interface argument reaches a driver parameter.

    Returns one of:
      "same"        the C++ types agree (top-level const aside)
      "adds_const"  a pointer to non-const passed where the driver reads const data
      "drops_const" a pointer to const passed where the driver's declaration is non-const
      "value"       a value of another type (double to float, 32 to 16 bits)
      "pointee"     a pointer to elements of another type or depth
    `iface` is the interface's C++ Type, `driver` the driver's C++ Type.
    """
    a = iface.as_pointer().without_top_const()
    b = driver.as_pointer().without_top_const()
    if a == b:
        return "same"
    if not a.is_pointer and not b.is_pointer:
        return "value"
    if a.depth != b.depth or a.base != b.base:
        return "pointee"
    # Same base and depth: only const below the top level differs.  C++
    # converts implicitly when no const is lost and every level above one
    # that gains const is const in the target too.
    levels_a = (a.base_const,) + a.ptrs[:-1]
    levels_b = (b.base_const,) + b.ptrs[:-1]
    if any(x and not y for x, y in zip(levels_a, levels_b)):
        return "drops_const"
    first_added = min(i for i, (x, y) in enumerate(zip(levels_a, levels_b)) if x != y)
    if all(levels_b[first_added + 1:]):
        return "adds_const"
    return "drops_const"

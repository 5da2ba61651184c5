"""Test support for the platform layer's OpenGL 1.1 exports: one case per export.

Each case has a recording fake with the driver's declaration and a caller that
calls the export with arguments of its own (distinct per function and
parameter). With the fake put in place of the driver's function, the caller
tells whether the call reached the fake with every argument unchanged and
whether the fake's result came back.
"""

from zyr_codegen import database, output

HEADER = "platform/testing/OpenGL32Sweep.h"
SOURCE = "platform/testing/OpenGL32Sweep.cpp"
OUTPUTS = [HEADER, SOURCE]

HEADER_TEXT = """\
#pragma once

namespace ZYR::platform::sweep {

struct Case {
  char const* name;  // the export
  void* fake;        // to be put in place of the driver's function
  bool (*call)();    // calls the export; true when the fake saw its arguments and its result came back
};

extern Case const kCases[%(count)d];

}  // namespace ZYR::platform::sweep
"""

SOURCE_TEXT = """\
#include "platform/testing/OpenGL32Sweep.h"

#include <GL/gl.h>

#include <cstdint>

namespace ZYR::platform::sweep {

namespace {

// The slot the last fake was called for, and whether its arguments were the caller's.
struct Record {
  int slot = -1;
  bool arguments = false;
};
Record record;

%(cases)s
}  // namespace

Case const kCases[%(count)d] = {
%(table)s};

}  // namespace ZYR::platform::sweep
"""

CASE = """\
%(result)s APIENTRY fake_%(name)s(%(params)s) {
  record.slot = %(slot)d;
  record.arguments = %(compare)s;%(returns)s
}
bool call_%(name)s() {
  record = Record();
  %(call)s
  return record.slot == %(slot)d && record.arguments%(check)s;
}
"""

FLOATS = {"GLfloat", "GLclampf", "GLdouble", "GLclampd"}


def value(t, slot, index):
    """A value of GL type t for parameter `index` of the function at `slot`."""
    k = slot % 40 + 3 * index + 1
    if t.is_pointer:
        return "reinterpret_cast<%s>(std::uintptr_t(0x%x))" % (t.gl(), 0x100000 + slot * 0x100 + index * 0x10)
    if t.base in FLOATS:
        return "%s(%d.5)" % (t.base, k)
    return "%s(%d)" % (t.base, k)


def case(f):
    params = f.driver_params
    names = ["a%d" % i for i in range(len(params))]
    values = [value(t, f.slot, i) for i, (t, _) in enumerate(params)]
    compare = " && ".join("%s == %s" % (n, v) for n, v in zip(names, values)) or "true"
    result = f.driver_result
    returns, check, call = "", "", "%s(%s);" % (f.name, ", ".join(values))
    if not result.is_void or result.is_pointer:
        r = value(result, f.slot, 9)
        returns = "\n  return %s;" % r
        call = "%s const r = %s(%s);" % (result.gl(), f.name, ", ".join(values))
        check = " && r == %s" % r
    return CASE % dict(result=result.gl(), name=f.name, slot=f.slot, compare=compare, returns=returns,
                       call=call, check=check,
                       params=", ".join(t.gl(n) for (t, _), n in zip(params, names)) or "void")


def generate(data_dir, out_dir):
    db = database.load(data_dir)
    functions = db.opengl_1_1()
    table = "".join('    {"%s", reinterpret_cast<void*>(&fake_%s), &call_%s},\n' % (f.name, f.name, f.name)
                    for f in functions)
    return [
        output.write(out_dir, HEADER, HEADER_TEXT % dict(count=len(functions)), "opengl32_sweep"),
        output.write(out_dir, SOURCE,
                     SOURCE_TEXT % dict(count=len(functions), cases="\n".join(case(f) for f in functions),
                                        table=table), "opengl32_sweep"),
    ]

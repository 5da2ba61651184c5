"""Test support of the GL error checker and of the interceptor chain.

- The checker's sweep: one recording driver function per entry that the
  checked-call template builds, typed as the driver's own function (the
  platform layer's seams hand it to the library in place of the driver's),
  and one case per entry: arguments of its own as bit patterns (for
  `invokeEntry` of the recording interceptor's support), the bits its driver
  function must receive, and the result that function returns.
- `ForwardingDecorator`: a decorator that passes every call on unchanged,
  for the chain tests and the benchmark.
"""

import struct

from zyr_codegen import database, gltypes, output

from templates import error_checker

NAME = "checker_testing"
DIR = "zyr_ogl/extensionator/testing/"
SWEEP_HEADER = DIR + "CheckerSweep.h"
SWEEP_PARTS = 4
SWEEP_SOURCES = output.numbered(DIR + "CheckerSweep%d.cpp", SWEEP_PARTS)
SWEEP_TABLE = DIR + "CheckerSweepTable.cpp"
DECORATOR_HEADER = DIR + "ForwardingDecorator.h"
DECORATOR_PARTS = 4
DECORATOR_SOURCES = output.numbered(DIR + "ForwardingDecorator%d.cpp", DECORATOR_PARTS)
OUTPUTS = [SWEEP_HEADER, SWEEP_TABLE] + SWEEP_SOURCES + [DECORATOR_HEADER] + DECORATOR_SOURCES

MAX_ARGS = 16

_WIDTH = {"unsigned char": 8, "signed char": 8, "char": 8, "short": 16, "unsigned short": 16,
          "unsigned int": 32, "int": 32, "std::int64_t": 64, "std::uint64_t": 64}


def _float_bits(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def _double_bits(value):
    return struct.unpack("<Q", struct.pack("<d", value))[0]


def _argument(f, p):
    """(bits the entry is given, bits its driver function must receive) for parameter p.

    Every value is distinct per slot and parameter; a 32-bit value that
    travels as a 16-bit half float does not fit 16 bits, and a double that
    becomes a float is exact in both, so a missing or wrong conversion shows.
    """
    s, i = f.slot, p.index
    cpp = p.cpp
    if cpp.is_pointer:
        value = 0x10000000 + s * 0x100 + i * 0x10
        return value, value
    base = cpp.base
    if base == "float":
        value = _float_bits(s + (i + 1) / 4.0)
        return value, value
    if base == "double":
        value = s + (i + 1) / 8.0
        narrowed = p.driver_cpp.base == "float"
        return _double_bits(value), (_float_bits(value) if narrowed else _double_bits(value))
    width = _WIDTH[base]
    if width == 8:
        value = (s + i) % 100 + 1
    elif width == 16:
        value = (s * 4 + i) % 30000 + 1
    elif width == 32:
        value = 0x10000 * (i + 1) + s * 16 + i
    else:
        value = 0x100000000 * (i + 1) + s
    return value, value & ((1 << _WIDTH[p.driver_cpp.base]) - 1)


def _result(f):
    """The bits the recording driver function of f returns."""
    cpp = gltypes.driver_type(f.driver_result)
    if cpp.is_pointer:
        return 0x20000000 + f.slot * 0x10
    return {8: f.slot % 250 + 2, 32: 0x5A000000 + f.slot, 64: 0x700000000 + f.slot}[_WIDTH[cpp.base]]


def _recorder(f):
    result = gltypes.driver_type(f.driver_result)
    params = [(gltypes.driver_type(t), n) for t, n in f.driver_params]
    decl = ", ".join(t.cpp(n) for t, n in params)
    bits = ", ".join("toBits(%s)" % n for _, n in params)
    lines = ["%s APIENTRY record_%s(%s)" % (result.cpp(), f.name, decl), "{",
             "    recordDriverCall(%d, {%s});" % (f.slot, bits)]
    if not result.is_void:
        lines.append("    return fromBits<%s>(0x%xull);" % (result.cpp(), _result(f)))
    lines.append("}")
    # The recorder has exactly the type the library calls through.
    target = "decltype(FunctionTable::%s)" % f.name if f.in_table else "decltype(&::%s)" % f.name
    lines.append("static_assert(std::is_same_v<decltype(&record_%s), %s>);" % (f.name, target))
    return "\n".join(lines) + "\n"


def _case(f):
    pairs = [_argument(f, p) for p in f.params]
    given = ", ".join("0x%xull" % a for a, _ in pairs)
    expected = ", ".join("0x%xull" % b for _, b in pairs)
    result = "0x%xull" % _result(f) if f.returns else "0"
    return ('    {%d, "%s", reinterpret_cast<void*>(&record_%s), %d, {%s}, {%s}, %s},'
            % (f.slot, f.name, f.name, len(pairs), given, expected, result))


_SWEEP_HEADER = """\
#pragma once

// Test support of the error checker's sweep: every entry that the checked-call
// template builds has a recording driver function, typed as the driver's own
// function, and a case with arguments of its own.

#include "zyr_ogl/extensionator/teExtension.h"

#include <cstdint>
#include <vector>

namespace ZYR::OGL::testing {

constexpr unsigned kMaxDriverArgs = %(max_args)d;

// What the last recording driver function received, on this thread.
struct DriverCall {
    int slot = -1;
    unsigned count = 0;
    std::uint64_t args[kMaxDriverArgs] = {};
};
DriverCall& lastDriverCall();

struct CheckerCase {
    unsigned slot;
    char const* name;
    // To be handed out for `name` in place of the driver's function.
    void* recorder;
    unsigned argCount;
    // The entry's arguments, as bit patterns for invokeEntry.
    std::uint64_t given[kMaxDriverArgs];
    // What the driver's function must receive.
    std::uint64_t expected[kMaxDriverArgs];
    // What the recorder returns (0 for an entry without a result).
    std::uint64_t result;
};

// In slot order.
std::vector<CheckerCase> const& checkerCases();

// Every token whose loader fills table entries.
std::vector<teExtension> const& tableTokens();

} // namespace ZYR::OGL::testing
"""

_SWEEP_SOURCE = """\
#include "zyr_ogl/extensionator/testing/CheckerSweep.h"
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"
#include "zyr_ogl/extensionator/FunctionTable.h"

#include <GL/gl.h>

#include <initializer_list>
#include <type_traits>

namespace ZYR::OGL::testing {

void recordDriverCall(int slot, std::initializer_list<std::uint64_t> args);

namespace {

%(functions)s
} // namespace

extern CheckerCase const checkerCases%(part)d[] = {
%(cases)s
};
extern unsigned const checkerCaseCount%(part)d = %(count)d;

} // namespace ZYR::OGL::testing
"""

_SWEEP_TABLE = """\
#include "zyr_ogl/extensionator/testing/CheckerSweep.h"

#include <initializer_list>
#include <utility>

namespace ZYR::OGL::testing {

%(parts)s
DriverCall& lastDriverCall()
{
    thread_local DriverCall call;
    return call;
}

void recordDriverCall(int slot, std::initializer_list<std::uint64_t> args)
{
    DriverCall& call = lastDriverCall();
    call.slot = slot;
    call.count = static_cast<unsigned>(args.size());
    unsigned i = 0;
    for (std::uint64_t a : args)
        call.args[i++] = a;
}

std::vector<CheckerCase> const& checkerCases()
{
    static std::vector<CheckerCase> const all = [] {
        std::vector<CheckerCase> cases;
        for (auto const& [part, count] : {%(pairs)s})
            cases.insert(cases.end(), part, part + count);
        return cases;
    }();
    return all;
}

std::vector<teExtension> const& tableTokens()
{
    static std::vector<teExtension> const tokens = {
%(tokens)s
    };
    return tokens;
}

} // namespace ZYR::OGL::testing
"""

_DECORATOR_HEADER = """\
#pragma once

#include "zyr_ogl/extensionator/OpenGLInterceptor.h"

namespace ZYR::OGL::testing {

// Passes every call on to its next interceptor, unchanged, and returns the
// result: a decorator that adds nothing.
class ForwardingDecorator : public OpenGLInterceptorDecorator {
public:
    explicit ForwardingDecorator(OpenGLInterceptor* next = nullptr) : OpenGLInterceptorDecorator(next) {}

#include "zyr_ogl/extensionator/OpenGLInterceptorOverrides.h"
};

} // namespace ZYR::OGL::testing
"""

_DECORATOR_SOURCE = """\
#include "zyr_ogl/extensionator/testing/ForwardingDecorator.h"

namespace ZYR::OGL::testing {

%s
} // namespace ZYR::OGL::testing
"""


def _forwarding(f):
    call = "interceptor()->%s(%s)" % (f.entry, f.arg_names())
    return "%s ForwardingDecorator::%s(%s)\n{\n    %s%s;\n}\n" % (
        f.result_cpp.cpp(), f.entry, f.cpp_params(), "return " if f.returns else "", call)


def swept(db):
    """The entries the checked-call template builds and calls the driver from."""
    return [f for f in db.functions if not f.hand_checked and f.name not in error_checker.REFUSED]


def generate(data_dir, out_dir):
    db = database.load(data_dir)
    error_checker.check_refusals(db)
    cases = swept(db)
    if max(len(f.params) for f in cases) > MAX_ARGS:
        raise ValueError("an entry has more than %d parameters" % MAX_ARGS)
    enumerators = {e.name: e.enumerator for e in db.extensions}
    written = [output.write(out_dir, SWEEP_HEADER, _SWEEP_HEADER % dict(max_args=MAX_ARGS), NAME)]
    for index, (path, run) in enumerate(zip(SWEEP_SOURCES, output.split(cases, SWEEP_PARTS))):
        written.append(output.write(out_dir, path, _SWEEP_SOURCE % dict(
            functions="\n".join(_recorder(f) for f in run), part=index,
            cases="\n".join(_case(f) for f in run), count=len(run)), NAME))
    written.append(output.write(out_dir, SWEEP_TABLE, _SWEEP_TABLE % dict(
        parts="".join("extern CheckerCase const checkerCases%d[];\nextern unsigned const checkerCaseCount%d;\n"
                      % (n, n) for n in range(SWEEP_PARTS)),
        pairs=", ".join("std::pair{checkerCases%d, checkerCaseCount%d}" % (n, n) for n in range(SWEEP_PARTS)),
        tokens="\n".join("        %s," % enumerators[t.name] for t in db.tokens)), NAME))
    written.append(output.write(out_dir, DECORATOR_HEADER, _DECORATOR_HEADER, NAME))
    written += output.write_split(out_dir, DECORATOR_SOURCES, db.functions, _DECORATOR_SOURCE, _forwarding, NAME)
    return written

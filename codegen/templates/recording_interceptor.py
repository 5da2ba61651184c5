"""The test-only recording interceptor: every entry records its call and
returns the result chosen for its slot; `invokeEntry` calls any entry by slot
with arguments given as bit patterns, and `entryInfo` tells what each slot
takes. Tests of the decorators sweep over all entries with them.

The class is tests/support/zyr_ogl/extensionator/testing/RecordingInterceptor.h.
"""

from zyr_codegen import database, output

DIR = "zyr_ogl/extensionator/testing/"
ENTRIES = DIR + "RecordingInterceptorEntries.inc"
TABLE = DIR + "RecordingInterceptorTable.cpp"
PARTS = 8
PART = DIR + "RecordingInterceptorPart%d.cpp"
OUTPUTS = [ENTRIES, TABLE] + output.numbered(PART, PARTS)

PART_TEMPLATE = """\
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"

namespace ZYR::OGL::testing {

%(entries)s
namespace generated {

%(invokers)s
} // namespace generated

} // namespace ZYR::OGL::testing
"""

TABLE_TEMPLATE = """\
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"

#include <stdexcept>

namespace ZYR::OGL::testing {

namespace generated {

using Invoker = std::uint64_t (*)(OpenGLInterceptor&, char const*, unsigned, std::uint64_t const*);

%(declarations)s
Invoker const invokers[numberOfEntries] = {
%(invokers)s};

EntryInfo const entries[numberOfEntries] = {
%(infos)s};

} // namespace generated

EntryInfo const& entryInfo(unsigned slot)
{
    if (slot >= numberOfEntries)
        throw std::out_of_range("no entry of that slot");
    return generated::entries[slot];
}

std::uint64_t invokeEntry(OpenGLInterceptor& target, unsigned slot, char const* file, unsigned line,
                          std::uint64_t const* arguments)
{
    if (slot >= numberOfEntries)
        throw std::out_of_range("no entry of that slot");
    return generated::invokers[slot](target, file, line, arguments);
}

} // namespace ZYR::OGL::testing
"""

INVOKER = "std::uint64_t invoke%d(OpenGLInterceptor& target, char const* file, unsigned line, std::uint64_t const*%s)"


def value_type(p):
    """The type an argument is rebuilt as: the parameter's, arrays as pointers, no top-level const."""
    return p.cpp.as_pointer().without_top_const().cpp()


def entry_definition(f):
    record = "    record(%d, file, line, {%s});\n" % (f.slot, ", ".join("toBits(%s)" % p.name for p in f.params))
    body = record
    if f.returns:
        body += "    return result<%s>(%d);\n" % (f.result_cpp.cpp(), f.slot)
    head = "%s RecordingInterceptor::%s(%s)" % (f.result_cpp.cpp(), f.entry, f.cpp_params())
    return "%s\n{\n%s}\n" % (head, body)


def invoker_definition(f):
    args = ", ".join(["file", "line"] + ["fromBits<%s>(arguments[%d])" % (value_type(p), p.index)
                                         for p in f.params])
    call = "target.%s(%s)" % (f.entry, args)
    body = "    return toBits(%s);\n" % call if f.returns else "    %s;\n    return 0;\n" % call
    return "%s\n{\n%s}\n" % (INVOKER % (f.slot, " arguments" if f.params else ""), body)


def entry_info(f):
    sizes = ", ".join("sizeof(%s)" % value_type(p) for p in f.params) or "0"
    result = "sizeof(%s)" % f.result_cpp.cpp() if f.returns else "0"
    return '    {"%s", %d, {%s}, %s, "%s"},\n' % (f.name, len(f.params), sizes, result, ",".join(f.forms))


def generate(data_dir, out_dir):
    db = database.load(data_dir)
    written = []
    written.append(output.write(out_dir, ENTRIES, output.overrides(db.functions), "recording_interceptor"))
    for i, functions in enumerate(output.split(db.functions, PARTS)):
        text = PART_TEMPLATE % dict(entries="\n".join(entry_definition(f) for f in functions),
                                    invokers="\n".join(invoker_definition(f) for f in functions))
        written.append(output.write(out_dir, PART % i, text, "recording_interceptor"))
    text = TABLE_TEMPLATE % dict(
        declarations="".join((INVOKER % (f.slot, "")) + ";\n" for f in db.functions),
        invokers="".join("    invoke%d,\n" % f.slot for f in db.functions),
        infos="".join(entry_info(f) for f in db.functions))
    written.append(output.write(out_dir, TABLE, text, "recording_interceptor"))
    return written

"""The entry-point loaders of `ExtensionManager`: `initializeGL` and one
`init_<token>` member per GL token (values 0 to 327).

The 151 tokens with entry points ask wglGetProcAddress for each of their
functions, in table order, and store every answer (null included) in the
manager's table; the other 177 do nothing and succeed. The member
declarations are a fragment that ExtensionManager.h includes in its public
section; initializeGL itself is declared there.
"""

from zyr_codegen import database, output

DIR = "zyr_ogl/extensionator/"
DECLARATIONS = DIR + "ExtensionManagerLoaders.inc"
PARTS = 4
PART = DIR + "ExtensionManagerLoaders%d.cpp"
OUTPUTS = [DECLARATIONS] + output.numbered(PART, PARTS)

GL_TOKENS = 328  # the versions and GL extensions; the WGL tokens follow

PART_TEMPLATE = """\
#include <windows.h>

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/FunctionTable.h"

namespace ZYR::OGL {

namespace {

// Asks for one entry point and stores the answer, null included.
template <class Entry>
bool load(Entry& entry, char const* name)
{
    // Through void (*)(): the one function pointer type every other converts
    // to without a warning.
    entry = reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
    return entry != nullptr;
}

} // namespace

%(body)s
} // namespace ZYR::OGL
"""

DISPATCH = """\
bool ExtensionManager::initializeGL(teExtension token)
{
    // By token value: every GL token's loader, versions and extensions alike.
    static bool (ExtensionManager::* const loaders[%(count)d])() = {
%(loaders)s    };
    unsigned const value = static_cast<unsigned>(token);
    if (value >= %(count)d)
        return false;
    return (this->*loaders[value])();
}

"""


def gl_tokens(db):
    if db.extensions is None:
        raise ValueError("the loaders need data/extensions.tsv (the teExtension tokens)")
    tokens = [e for e in db.extensions if e.value < GL_TOKENS]
    if [e.value for e in tokens] != list(range(GL_TOKENS)):
        raise ValueError("extensions.tsv does not hold the GL tokens 0 to %d" % (GL_TOKENS - 1))
    return tokens


def loader(token, functions):
    if not functions:
        return "bool ExtensionManager::init_%s()\n{\n    return true;\n}\n" % token.name
    lines = "".join('    found &= load(table.%s, "%s");\n' % (f.name, f.name) for f in functions)
    return ("bool ExtensionManager::init_%s()\n{\n"
            "    FunctionTable& table = *tableExt_;\n"
            "    bool found = true;\n%s"
            "    return found;\n}\n") % (token.name, lines)


def generate(data_dir, out_dir):
    db = database.load(data_dir)
    tokens = gl_tokens(db)
    functions = {t.name: t.functions for t in db.tokens}
    unknown = set(functions) - {t.name for t in tokens}
    if unknown:
        raise ValueError("tokens with entry points that are no GL token: %s" % ", ".join(sorted(unknown)))
    written = []
    decls = "".join("    bool init_%s();\n" % t.name for t in tokens)
    written.append(output.write(out_dir, DECLARATIONS, decls, "loaders"))
    for i, part in enumerate(output.split(tokens, PARTS)):
        body = ""
        if i == 0:
            body += DISPATCH % dict(count=GL_TOKENS, loaders="".join(
                "        &ExtensionManager::init_%s,\n" % t.name for t in tokens))
        body += "\n".join(loader(t, functions.get(t.name, [])) for t in part)
        written.append(output.write(out_dir, PART % i, PART_TEMPLATE % dict(body=body), "loaders"))
    return written

#pragma once

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/extensionator/FunctionTable.h"

#include "zyr_core/Exception.h"

namespace ZYR::OGL::internal {

// An entry of the function table of the calling thread's current extension
// manager, looked up afresh for every call. A function the device did not
// load is refused instead of called.
template <class F>
F tableEntry(F FunctionTable::*entry, char const* text, char const* file, int line)
{
    F const function = ExtensionManager::Instance()->table().*entry;
    if (function == nullptr)
        throw InternalException(file, line, text);
    return function;
}

// Calls an entry where the calling thread's current context offers it, and
// drops any failure: for destructors and clean-up paths, which must not
// throw (a wrapper outliving its context can then not delete its name).
template <class F, class... Args>
void callQuietly(F FunctionTable::*entry, Args... args) noexcept
{
    try {
        F const function = ExtensionManager::Instance()->table().*entry;
        if (function != nullptr)
            function(args...);
    } catch (...) {
    }
}

// A new object name from a glGen* function. A driver that hands out name 0
// made no object; it is refused, so no wrapper ever holds 0.
template <class Generate>
unsigned generateName(Generate generate, char const* file, int line)
{
    unsigned name = 0;
    generate(1, &name);
    if (name == 0)
        throw InternalException(file, line, "n_ObjectID != 0");
    return name;
}

// Deletes one name through a glDelete* entry, quietly (see callQuietly).
template <class F>
void deleteNameQuietly(F FunctionTable::*entry, unsigned name) noexcept
{
    callQuietly(entry, 1, &name);
}

} // namespace ZYR::OGL::internal

// ZYR_OGL_TABLE(glBindBuffer)(target, name) calls the current device's
// glBindBuffer, or throws an InternalException that names it. The failure
// names the calling file's source unit, its kUnit.
#define ZYR_OGL_TABLE(name)                                                                                  \
    (::ZYR::OGL::internal::tableEntry(&::ZYR::OGL::FunctionTable::name,                                      \
                                      "ExtensionManager::Instance()->table()." #name " != NULL", kUnit,      \
                                      __LINE__))

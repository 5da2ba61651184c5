#pragma once

// The exact failure text of a call, and the source unit it names, for the
// tests that compare the library's exceptions.

#include "zyr_core/Exception.h"

#include <exception>
#include <string>
#include <typeinfo>

namespace zyr_test {

// The text of the exception of type E that f throws; a description of what
// happened instead otherwise, so a comparison with the expected text fails
// with a readable message.
template <class E = ZYR::InternalException, class F>
std::string failureText(F&& f)
{
    try {
        f();
    } catch (E const& e) {
        if (typeid(e) != typeid(E))
            return std::string("<") + typeid(e).name() + "> " + e.text();
        return e.text();
    } catch (ZYR::ExceptionBase const& e) {
        return std::string("<other type ") + typeid(e).name() + "> " + e.what();
    } catch (std::exception const& e) {
        return std::string("<std::exception> ") + e.what();
    }
    return "<no exception>";
}

// The source unit that the InternalException of f names, or what happened
// instead.
template <class F>
std::string failureUnit(F&& f)
{
    try {
        f();
    } catch (ZYR::InternalException const& e) {
        return e.file();
    }
    return "<no exception>";
}

} // namespace zyr_test

#pragma once

#include "zyr_core/Exception.h"

#include <cstddef>
#include <type_traits>

namespace ZYR::OGL::internal {

// The enumeration translators of the wrappers: value v of an enumeration
// stands in row v of a table whose rows hold (at least) the GL token. Both
// directions refuse anything outside the table with the enumeration's text,
// so the pairs are exact inverses by construction.

inline unsigned tokenOf(unsigned token)
{
    return token;
}

template <class Row>
unsigned tokenOf(Row const& row)
{
    return row.token;
}

// The row of value; text when the value has none.
template <class E, class Row, std::size_t N>
Row const& rowOf(Row const (&rows)[N], E value, char const* text, char const* file, int line)
{
    static_assert(std::is_enum_v<E>, "rows are indexed by an enumeration");
    auto const index = static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(value);
    if (index >= N)
        throw InternalException(file, line, text);
    return rows[index];
}

template <class E, class Row, std::size_t N>
unsigned toGL(Row const (&rows)[N], E value, char const* text, char const* file, int line)
{
    return tokenOf(rowOf(rows, value, text, file, line));
}

template <class E, class Row, std::size_t N>
E fromGL(Row const (&rows)[N], unsigned token, char const* text, char const* file, int line)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (tokenOf(rows[i]) == token)
            return static_cast<E>(i);
    }
    throw InternalException(file, line, text);
}

} // namespace ZYR::OGL::internal

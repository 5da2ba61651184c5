#pragma once

#include <string>
#include <type_traits>

namespace ZYR::OGL::internal {

// A failure text made of fixed literal pieces and decimal numbers, in order.
template <class... Pieces>
std::string compose(Pieces const&... pieces)
{
    std::string text;
    auto const append = [&text](auto const& piece) {
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(piece)>>)
            text += std::to_string(piece);
        else
            text += piece;
    };
    (append(pieces), ...);
    return text;
}

} // namespace ZYR::OGL::internal

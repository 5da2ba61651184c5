/*
 * Keeps the bits each entry is to return, refusing a slot outside the table, and appends every
 * received call with its own copy of the arguments.
 */
#include "zyr_ogl/extensionator/testing/RecordingInterceptor.h"

#include <stdexcept>

namespace ZYR::OGL::testing {

void RecordingInterceptor::setResult(unsigned slot, std::uint64_t bits)
{
    if (slot >= numberOfEntries)
        throw std::out_of_range("no entry of that slot");
    results_[slot] = bits;
}

void RecordingInterceptor::record(unsigned slot, char const* file, unsigned line,
                                  std::initializer_list<std::uint64_t> arguments)
{
    calls_.push_back(RecordedCall{slot, file, line, std::vector<std::uint64_t>(arguments)});
}

} // namespace ZYR::OGL::testing

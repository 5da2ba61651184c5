#pragma once

// What the tests of the decorators that write text (tracer, recorder) share:
// pointer arguments that nothing reads through, a stream buffer that gives
// up after a limit, the text a default stream writes, the database's forms.

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace zyr_test {

// A pointer argument of whatever pointer type the entry takes, with a known
// value. The tracer writes it and never reads through it.
struct AnyPointer {
    std::uintptr_t bits;
    template <class T>
    operator T*() const
    {
        return reinterpret_cast<T*>(bits);
    }
};

template <class T>
std::string streamed(T value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

inline std::vector<std::string> splitForms(char const* forms)
{
    std::vector<std::string> out;
    std::string all(forms);
    for (std::size_t start = 0; !all.empty() && start <= all.size();) {
        std::size_t const comma = std::min(all.find(',', start), all.size());
        out.push_back(all.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// Keeps what it is given up to a limit, then refuses every further character
// (so the stream goes bad mid-line); counts flushes.
class LimitedBuffer : public std::streambuf {
public:
    explicit LimitedBuffer(std::size_t limit) : limit_(limit) {}
    std::string kept;
    int syncs = 0;

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        if (kept.size() >= limit_) {
            return traits_type::eof();
        }
        kept.push_back(traits_type::to_char_type(c));
        return c;
    }
    int sync() override
    {
        ++syncs;
        return 0;
    }

private:
    std::size_t limit_;
};

} // namespace zyr_test

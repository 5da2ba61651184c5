#pragma once

#include <streambuf>

namespace zyr_bench {

// A stream buffer that drops what it holds whenever it is full: the cost of
// a stream's own work without any device behind it.
class DiscardBuffer : public std::streambuf {
public:
    DiscardBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    int_type overflow(int_type c) override
    {
        setp(buffer_, buffer_ + sizeof buffer_);
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            sputc(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(char const* s, std::streamsize n) override
    {
        // A large write (a texture's record) is dropped whole.
        if (n > epptr() - pptr()) {
            setp(buffer_, buffer_ + sizeof buffer_);
            if (n > epptr() - pptr()) {
                return n;
            }
        }
        return std::streambuf::xsputn(s, n);
    }

private:
    char buffer_[4096];
};

} // namespace zyr_bench

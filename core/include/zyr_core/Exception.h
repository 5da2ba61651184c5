#pragma once

#include "zyr_core/Export.h"

#include <cstddef>
#include <exception>
#include <iosfwd>
#include <string>

namespace ZYR {

// Root of the framework's exceptions. Keeps the composed "file:line: text"
// so that what() never allocates after construction.
class ZYR_CORE_API ExceptionBase : public std::exception {
public:
    ExceptionBase() = default;
    ExceptionBase(ExceptionBase const&) = default;
    ExceptionBase& operator=(ExceptionBase const&) = default;

    virtual ~ExceptionBase() noexcept;
    virtual char const* what() const noexcept override;
    virtual ExceptionBase* clone() const;
    virtual void write(std::ostream& os) const;

    // Clones come from the tagged allocator and their owners delete them
    // through the virtual destructor, so a plain delete must return the block
    // to that allocator too.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

protected:
    std::string message_;
};

// A failure with the source location that detected it.
class ZYR_CORE_API LogicalException : public ExceptionBase {
public:
    LogicalException(char const* file, int line, char const* text);
    LogicalException(LogicalException const&) = default;
    LogicalException& operator=(LogicalException const&) = default;
    ~LogicalException() noexcept override;

    ExceptionBase* clone() const override;
    void write(std::ostream& os) const override;

    char const* file() const noexcept { return file_.c_str(); }
    int line() const noexcept { return line_; }
    char const* text() const noexcept { return text_.c_str(); }

private:
    std::string file_;
    int line_;
    std::string text_;
};

// A failed precondition or internal check; the text is the failed expression
// or a sentence.
class ZYR_CORE_API InternalException : public LogicalException {
public:
    InternalException(char const* file, int line, char const* text);
    InternalException(InternalException const&) = default;
    InternalException& operator=(InternalException const&) = default;
    ~InternalException() noexcept override;

    ExceptionBase* clone() const override;
};

} // namespace ZYR

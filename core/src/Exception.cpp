/*
 * Builds exceptions whose memory comes from the tagged allocator and which can be copied without
 * knowing their concrete type. Each clone passes its own class to cloneOf, which allocates a block
 * and copy-constructs into it. Deleting a clone ends in the same deallocate that serves exceptions
 * made with plain new.
 */
#include "zyr_core/Exception.h"
#include "zyr_core/Memory.h"

#include <ostream>

namespace ZYR {

namespace {

// Heap copy through the tagged allocator; null when no memory is left.
template <class E>
ExceptionBase* cloneOf(E const& e, char const* unit)
{
    void* block = ::operator new(sizeof(E), MEMORY_TYPE_DEFAULT, unit, __LINE__);
    if (block == nullptr)
        return nullptr;
    try {
        // The global placement form is named because a class-level operator new hides it during
        // lookup.
        return ::new (block) E(e);
    } catch (...) {
        ::operator delete(block, MEMORY_TYPE_DEFAULT, unit, __LINE__);
        throw;
    }
}

} // namespace

ExceptionBase::~ExceptionBase() noexcept = default;

void* ExceptionBase::operator new(std::size_t size)
{
    return allocRaw(size, "zyr/core/Exception", __LINE__);
}

void ExceptionBase::operator delete(void* p) noexcept
{
    deallocate(p, MEMORY_TYPE_DEFAULT, "zyr/core/Exception", __LINE__);
}

char const* ExceptionBase::what() const noexcept
{
    return message_.empty() ? "ZYR::ExceptionBase" : message_.c_str();
}

ExceptionBase* ExceptionBase::clone() const
{
    return cloneOf(*this, "zyr/core/Exception");
}

void ExceptionBase::write(std::ostream& os) const
{
    os << what();
}

LogicalException::LogicalException(char const* file, int line, char const* text)
    : file_(file ? file : "")
    , line_(line)
    , text_(text ? text : "")
{
    message_ = file_ + ":" + std::to_string(line_) + ": " + text_;
}

LogicalException::~LogicalException() noexcept = default;

ExceptionBase* LogicalException::clone() const
{
    return cloneOf(*this, "zyr/core/Exception");
}

void LogicalException::write(std::ostream& os) const
{
    os << file_ << ':' << line_ << ": " << text_;
}

InternalException::InternalException(char const* file, int line, char const* text)
    : LogicalException(file, line, text)
{
}

InternalException::~InternalException() noexcept = default;

// Without this override a clone would be sliced to LogicalException.
ExceptionBase* InternalException::clone() const
{
    return cloneOf(*this, "zyr/core/Exception");
}

} // namespace ZYR

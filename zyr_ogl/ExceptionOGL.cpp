#include "zyr_ogl/ExceptionOGL.h"
#include "zyr_core/Memory.h"

namespace ZYR::OGL {

namespace {
constexpr char const* kUnit = "zyr_ogl/ExceptionOGL";
}

ExceptionOGL::ExceptionOGL(char const* file, unsigned line, char const* message, unsigned errorNumber)
    : LogicalException(file, static_cast<int>(line), message)
    , nErrorNumber_(errorNumber)
{
}

ExceptionOGL::ExceptionOGL(ExceptionOGL const& other)
    : LogicalException(other)
    , nErrorNumber_(other.nErrorNumber_)
{
}

ExceptionOGL& ExceptionOGL::operator=(ExceptionOGL const& other)
{
    LogicalException::operator=(other);
    nErrorNumber_ = other.nErrorNumber_;
    return *this;
}

ExceptionOGL::~ExceptionOGL() noexcept = default;

ExceptionBase* ExceptionOGL::clone() const
{
    // The block is freed with the tag it was allocated with.
    int const line = __LINE__;
    void* block = ::operator new(sizeof(ExceptionOGL), MEMORY_TYPE_DEFAULT, kUnit, line);
    if (block == nullptr)
        return nullptr;
    try {
        return ::new (block) ExceptionOGL(*this);
    } catch (...) {
        ::operator delete(block, MEMORY_TYPE_DEFAULT, kUnit, line);
        throw;
    }
}

} // namespace ZYR::OGL

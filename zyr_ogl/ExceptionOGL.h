#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_core/Exception.h"

namespace ZYR::OGL {

// An error that OpenGL itself reported (or an unbalanced glBegin/glEnd, code 0).
// Every other failure of the library is an InternalException, so clients that
// want to tell the two apart catch this one first.
class ZYR_OGL_API ExceptionOGL : public LogicalException {
public:
    ExceptionOGL(char const* file, unsigned line, char const* message, unsigned errorNumber);
    ExceptionOGL(ExceptionOGL const& other);
    ExceptionOGL& operator=(ExceptionOGL const& other);
    ~ExceptionOGL() noexcept override;

    unsigned errorNumber() const noexcept { return nErrorNumber_; }

    ExceptionBase* clone() const override;

private:
    unsigned nErrorNumber_;
};

} // namespace ZYR::OGL

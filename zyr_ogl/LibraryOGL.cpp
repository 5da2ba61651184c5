#include "zyr_ogl/LibraryOGL.h"

namespace ZYR::OGL {

bool Library::isInitialized_ = false;
Library::InitOptions Library::initOptions_;

bool Library::isInitialized()
{
    return isInitialized_;
}

} // namespace ZYR::OGL

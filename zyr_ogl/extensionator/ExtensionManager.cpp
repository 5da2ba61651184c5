#include "zyr_ogl/extensionator/ExtensionManager.h"

namespace ZYR::OGL {

ExtensionManager::InitOptions ExtensionManager::oInitOptions_;

ExtensionManager::InitOptions const& ExtensionManager::initOptions()
{
    return oInitOptions_;
}

} // namespace ZYR::OGL

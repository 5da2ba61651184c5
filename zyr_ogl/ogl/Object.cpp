/*
 * Records a GL object's name, target and name space for the derived wrappers and asks the driver
 * for the current binding on each isBound call.
 */
#include "zyr_ogl/ogl/Object.h"

#include <windows.h>

#include <GL/gl.h>

namespace ZYR::OGL {

// The name stays 0 until the derived constructor stores one.
Object::Object(unsigned target, unsigned binding)
    : n_ObjectID(0), nTarget_(target), nBinding_(binding), oNameSpace_(internal::currentNameSpace())
{
}

Object::~Object() = default;

unsigned Object::getBoundID() const
{
    GLint bound = 0;
    glGetIntegerv(nBinding_, &bound);
    return static_cast<unsigned>(bound);
}

bool Object::isBound() const
{
    return getBoundID() == n_ObjectID;
}

bool Object::isNameSpaceCurrent() const
{
    return internal::isCurrentNameSpace(oNameSpace_);
}

void Object::changeTarget(unsigned target, unsigned binding)
{
    nTarget_ = target;
    nBinding_ = binding;
}

} // namespace ZYR::OGL

#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/internal/NameSpace.h"

namespace ZYR::OGL {

// Base of the wrappers of named GL objects (textures, buffers, framebuffers,
// renderbuffers): the name the derived class generates, the target the object
// binds to and the query that reads the name bound there. Generating and
// deleting the name is the derived class's work.
class ZYR_OGL_API Object {
public:
    virtual ~Object();

    unsigned objectID() const { return n_ObjectID; }
    unsigned target() const { return nTarget_; }
    bool isInitialized() const { return n_ObjectID != 0; }

    // The name bound to the object's target in the current context, whichever
    // object that is. Needs a current context.
    unsigned getBoundID() const;
    // Whether that name is this object's (an object named 0 counts as bound
    // when nothing is bound).
    bool isBound() const;

    Object(Object const&) = delete;
    Object& operator=(Object const&) = delete;

protected:
    Object(unsigned target, unsigned binding);

    // Target and binding query always change together.
    void changeTarget(unsigned target, unsigned binding);

    // Whether the calling thread's current context uses the names of the
    // context the object was made in, so that the destructor may delete the
    // name: deleting it while an unrelated context is current would delete
    // that context's object of the same name. Otherwise the name is left.
    bool isNameSpaceCurrent() const;

    unsigned n_ObjectID;

private:
    unsigned nTarget_;
    unsigned nBinding_;
    // The name space current when the object was made.
    internal::NameSpace oNameSpace_;
};

} // namespace ZYR::OGL

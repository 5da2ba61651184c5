#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/internal/NameSpace.h"

namespace ZYR::OGL {

// Base of the GLSL wrappers: one GL shader or program object per wrapper,
// created by the constructor and deleted by the destructor. Nothing is
// cached: every state question is put to GL when it is asked.
//
// Not copyable: a copy would name the same GL object and delete it a second
// time (or delete an object that meanwhile received the same name).
class ZYR_OGL_API GLSLObject {
public:
    GLSLObject();
    virtual ~GLSLObject();

    GLSLObject(GLSLObject const&) = delete;
    GLSLObject& operator=(GLSLObject const&) = delete;

    unsigned int objectID() const { return _hObject; }

protected:
    // As Object::isNameSpaceCurrent: whether the destructor may delete the
    // GL object now, or must leave it to the context it was made in.
    bool isNameSpaceCurrent() const;

    unsigned int _hObject;

private:
    internal::NameSpace oNameSpace_;
};

// An OpenGL 2.0 shader object. Every GL call goes through the function table
// of the calling thread's current context; the wrapper is used where its
// context, or one sharing with it, is current.
class ZYR_OGL_API Shader : public GLSLObject {
public:
    enum ShaderType : int {
        FRAGMENT_SHADER = 0,
        VERTEX_SHADER = 1,
    };

    static bool isSupported();

    explicit Shader(ShaderType type);
    // GL defers the deletion while the shader is attached to a program.
    ~Shader() override;

    // GL copies the text at once; lengths null: every string ends with a NUL.
    void load(unsigned int count, char const** strings, int* lengths);
    // With checkErrors a failed compilation throws with the driver's log.
    void compile(bool checkErrors);
    bool isCompiled() const;
    // An empty source does not count as loaded.
    bool isLoaded() const;
    int getInfoLogLength() const;
    void getInfoLog(int maxLength, char* log);
};

class ZYR_OGL_API VertexShader : public Shader {
public:
    VertexShader();
};

class ZYR_OGL_API FragmentShader : public Shader {
public:
    FragmentShader();
};

} // namespace ZYR::OGL

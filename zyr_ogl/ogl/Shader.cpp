/*
 * Creates GLSL shader objects, hands them source text, compiles them and turns a failed
 * compilation into an exception that carries the driver's log. The usual order is construct,
 * load(), compile(); the state queries go through one helper that asks GL afresh. The base class
 * notes the name space current at construction, and the shader's destructor consults it before
 * deleting.
 */
#include "zyr_ogl/ogl/Shader.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/internal/GLValues.h"
#include "zyr_ogl/ogl/internal/InfoLog.h"
#include "zyr_ogl/ogl/internal/TableEntry.h"

#include "zyr_core/Exception.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace ZYR::OGL {

namespace {

// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/Shader";

// A query that GL rejects leaves value at 0, which the callers read as not compiled, not loaded or
// no log.
GLint parameter(GLuint shader, GLenum pname)
{
    GLint value = 0;
    ZYR_OGL_TABLE(glGetShaderiv)(shader, pname, &value);
    return value;
}

} // namespace

// The name stays 0 until a derived constructor fills it in. The name space is taken here, so the
// context the object will live in must already be current.
GLSLObject::GLSLObject() : _hObject(0), oNameSpace_(internal::currentNameSpace())
{
}

GLSLObject::~GLSLObject() = default;

bool GLSLObject::isNameSpaceCurrent() const
{
    return internal::isCurrentNameSpace(oNameSpace_);
}

bool Shader::isSupported()
{
    return ExtensionManager::Instance()->isSupported(OPEN_GL_2_0);
}

Shader::Shader(ShaderType type)
{
    if (!ExtensionManager::Instance()->isSupported(OPEN_GL_2_0))
        throw InternalException(kUnit, __LINE__, "ExtensionManager::Instance()->isSupported(OPEN_GL_2_0)");
    GLenum glType = 0;
    // A value outside the two enumerators throws before any GL object exists, so nothing has to be
    // released.
    switch (type) {
    case FRAGMENT_SHADER: glType = GL_FRAGMENT_SHADER; break;
    case VERTEX_SHADER: glType = GL_VERTEX_SHADER; break;
    default: throw InternalException(kUnit, __LINE__, "!\"Type enums are not all properly translated.\"");
    }
    _hObject = ZYR_OGL_TABLE(glCreateShader)(glType);
    // Refused here rather than in the destructor, which must not throw.
    if (_hObject == 0)
        throw InternalException(kUnit, __LINE__, "_hObject != 0");
}

Shader::~Shader()
{
    // In a foreign name space the GL object is left alone, since the same number may name
    // something else there.
    if (isNameSpaceCurrent())
        internal::callQuietly(&FunctionTable::glDeleteShader, _hObject);
}

void Shader::load(unsigned int count, char const** strings, int* lengths)
{
    internal::requirePointer(strings, "Enforce strings != NULL", kUnit, __LINE__);
    // The check precedes the cast below, because GLsizei is a signed 32-bit type.
    internal::requireInt32(count, "count", kUnit, __LINE__);
    ZYR_OGL_TABLE(glShaderSource)(_hObject, static_cast<GLsizei>(count), strings, lengths);
}

void Shader::compile(bool checkErrors)
{
    ZYR_OGL_TABLE(glCompileShader)(_hObject);
    // With checkErrors false a failure goes unreported, and the caller has to ask isCompiled().
    if (!checkErrors || isCompiled())
        return;
    int const length = getInfoLogLength();
    // A negative length is no log either.
    if (length <= 0)
        throw InternalException(kUnit, __LINE__, "Unknown Compile Error.");
    std::string const log =
        internal::readInfoLog(length, [this](int maxLength, char* buffer) { getInfoLog(maxLength, buffer); });
    throw InternalException(kUnit, __LINE__, ("Program Compile Error: \n" + log).c_str());
}

bool Shader::isCompiled() const
{
    return parameter(_hObject, GL_COMPILE_STATUS) != 0;
}

// Source text of two characters gives a length of 3 and counts as loaded; an empty string gives at
// most 1 and does not.
bool Shader::isLoaded() const
{
    // The length counts the terminating NUL.
    return parameter(_hObject, GL_SHADER_SOURCE_LENGTH) > 1;
}

int Shader::getInfoLogLength() const
{
    return parameter(_hObject, GL_INFO_LOG_LENGTH);
}

// maxLength is the buffer's full size including the terminating NUL. The count GL writes back is
// dropped, so callers rely on that NUL.
void Shader::getInfoLog(int maxLength, char* log)
{
    internal::requirePointer(log, "Enforce log != NULL", kUnit, __LINE__);
    GLsizei written = 0;
    ZYR_OGL_TABLE(glGetShaderInfoLog)(_hObject, maxLength, &written, log);
}

VertexShader::VertexShader() : Shader(VERTEX_SHADER)
{
}

FragmentShader::FragmentShader() : Shader(FRAGMENT_SHADER)
{
}

} // namespace ZYR::OGL

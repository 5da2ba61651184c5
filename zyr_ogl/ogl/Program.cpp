/*
 * Takes a GL program from shaders through linking to use, and sends its uniform values. Shaders
 * arrive through attach, either from the caller or from loadShader, and take effect at the next
 * link; enable refuses a program that is not linked. The uniform setters in the header end in the
 * send functions here, which pick the GL entry by component count. Link status, attached shaders
 * and the current program are asked of the driver each time, so the right context must be current
 * for every step.
 */
#include "zyr_ogl/ogl/Program.h"

#include "zyr_ogl/extensionator/ExtensionManager.h"
#include "zyr_ogl/ogl/internal/GLValues.h"
#include "zyr_ogl/ogl/internal/InfoLog.h"
#include "zyr_ogl/ogl/internal/Ownership.h"
#include "zyr_ogl/ogl/internal/TableEntry.h"

#include "zyr_core/Exception.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <string>

namespace ZYR::OGL {

namespace {

// Failures and allocations name this source unit.
constexpr char const* kUnit = "zyr_ogl/ogl/Program";

// The attached shaders are read this many at a time.
constexpr GLsizei attachedBatch = 64;
// Passes of the detach-by-kind operations.
constexpr int kindPasses = 4;

// One batch of names as GL returned it. The count stays 0 when the query fails, which ends the
// detach loops.
struct AttachedShaders {
    GLsizei count = 0;
    GLuint names[attachedBatch] = {};

    bool operator==(AttachedShaders const& other) const
    {
        // Only the first count names are compared; the entries after them carry no answer from GL.
        return count == other.count && std::equal(names, names + count, other.names);
    }
};

GLint parameter(GLuint program, GLenum pname)
{
    // A failed query leaves 0, so isLinked() and validate() then report false.
    GLint value = 0;
    ZYR_OGL_TABLE(glGetProgramiv)(program, pname, &value);
    return value;
}

AttachedShaders attachedShaders(GLuint program)
{
    AttachedShaders attached;
    // GL sets count to the number of names written, at most 64, and not to the total attached.
    ZYR_OGL_TABLE(glGetAttachedShaders)(program, attachedBatch, &attached.count, attached.names);
    return attached;
}

// Makes, fills, compiles and attaches a shader of one kind. The wrapper goes
// on every exit; once attached, GL keeps the shader for the program.
template <class Kind>
void loadShader(Program& program, unsigned int count, char const** strings, int* lengths)
{
    // Refused before a shader is made for them.
    internal::requirePointer(strings, "Enforce strings != NULL", kUnit, __LINE__);
    internal::requireInt32(count, "count", kUnit, __LINE__);
    internal::ScopedOwner<Kind> const shader(internal::newTagged<Kind>(kUnit, __LINE__), kUnit, __LINE__);
    // Must come before attach, which refuses a shader without source.
    shader->load(count, strings, lengths);
    shader->compile(false);
    program.attach(shader.get());
}

} // namespace

Program::Program()
{
    // glCreateProgram belongs to OpenGL 2.0, so support is tested before the entry is used.
    if (!ExtensionManager::Instance()->isSupported(OPEN_GL_2_0))
        throw InternalException(kUnit, __LINE__, "ExtensionManager::Instance()->isSupported(OPEN_GL_2_0)");
    _hObject = ZYR_OGL_TABLE(glCreateProgram)();
    // GL reports a failed creation as 0. Refusing it also keeps isEnabled() meaningful, since
    // GL_CURRENT_PROGRAM reads 0 when no program is current.
    if (_hObject == 0)
        throw InternalException(kUnit, __LINE__, "_hObject != 0");
}

Program::~Program()
{
    // A program name means something only in the name space it was made in; under an unrelated
    // context the same number could belong to another program.
    if (isNameSpaceCurrent())
        internal::callQuietly(&FunctionTable::glDeleteProgram, _hObject);
}

bool Program::isSupported()
{
    return ExtensionManager::Instance()->isSupported(OPEN_GL_2_0);
}

void Program::attach(VertexShader* shader)
{
    internal::requirePointer(shader, "Enforce shader != NULL", kUnit, __LINE__);
    if (!shader->isLoaded())
        throw InternalException(kUnit, __LINE__, "Vertex shader must be loaded before attaching");
    ZYR_OGL_TABLE(glAttachShader)(_hObject, shader->objectID());
}

void Program::attach(FragmentShader* shader)
{
    internal::requirePointer(shader, "Enforce shader != NULL", kUnit, __LINE__);
    if (!shader->isLoaded())
        throw InternalException(kUnit, __LINE__, "Fragment shader must be loaded before attaching");
    ZYR_OGL_TABLE(glAttachShader)(_hObject, shader->objectID());
}

void Program::detach(VertexShader const* shader)
{
    internal::requirePointer(shader, "Enforce shader != NULL", kUnit, __LINE__);
    ZYR_OGL_TABLE(glDetachShader)(_hObject, shader->objectID());
}

void Program::detach(FragmentShader const* shader)
{
    internal::requirePointer(shader, "Enforce shader != NULL", kUnit, __LINE__);
    ZYR_OGL_TABLE(glDetachShader)(_hObject, shader->objectID());
}

void Program::detachAllShaders()
{
    AttachedShaders attached = attachedShaders(_hObject);
    // Each round detaches one batch and reads the list again: with 70 shaders the first reading
    // gives 64, the second 6, and the third is empty.
    while (attached.count > 0) {
        for (GLsizei i = 0; i < attached.count; ++i)
            ZYR_OGL_TABLE(glDetachShader)(_hObject, attached.names[i]);
        AttachedShaders const next = attachedShaders(_hObject);
        // Shaders that GL keeps listing after their detach (a failing detach,
        // or the program's context not current) would never let the loop end.
        if (next == attached)
            return;
        attached = next;
    }
}

void Program::detachAllOfType(unsigned type)
{
    // Shaders of the other kind stay attached, so the count need not reach 0 and the fixed number
    // of passes ends the loop. With one vertex and two fragment shaders, removing the vertex kind
    // detaches one in the first pass, and the other three passes find nothing to detach.
    for (int pass = 0; pass < kindPasses; ++pass) {
        AttachedShaders const attached = attachedShaders(_hObject);
        if (attached.count <= 0)
            return;
        for (GLsizei i = 0; i < attached.count; ++i) {
            // Stays 0 if the query fails; that matches neither shader kind, so the shader is left
            // attached.
            GLint kind = 0;
            ZYR_OGL_TABLE(glGetShaderiv)(attached.names[i], GL_SHADER_TYPE, &kind);
            if (static_cast<unsigned>(kind) == type)
                ZYR_OGL_TABLE(glDetachShader)(_hObject, attached.names[i]);
        }
    }
}

void Program::detachAllVertexShaders()
{
    detachAllOfType(GL_VERTEX_SHADER);
}

void Program::detachAllFragmentShaders()
{
    detachAllOfType(GL_FRAGMENT_SHADER);
}

void Program::loadVertexShader(unsigned int count, char const** strings, int* lengths)
{
    loadShader<VertexShader>(*this, count, strings, lengths);
}

void Program::loadFragmentShader(unsigned int count, char const** strings, int* lengths)
{
    loadShader<FragmentShader>(*this, count, strings, lengths);
}

void Program::link(bool checkErrors)
{
    ZYR_OGL_TABLE(glLinkProgram)(_hObject);
    // A failed link goes unreported here; enable() still catches it through isLinked().
    if (!checkErrors)
        return;
    auto const readLog = [this](int maxLength, char* buffer) { getInfoLog(maxLength, buffer); };
    if (!isLinked()) {
        int const length = getInfoLogLength();
        // The length counts the terminating null, so 1 means an empty log and 0 means no log.
        if (length > 1)
            throw InternalException(kUnit, __LINE__,
                                    ("Program Link Error: \n" + internal::readInfoLog(length, readLog)).c_str());
        throw InternalException(kUnit, __LINE__, "Unknown Program Link Error\n");
    }
    int const length = getInfoLogLength();
    // A successful link's log is read only for the software fall-back.
    if (length <= 1)
        return;
    std::string const log = internal::readInfoLog(length, readLog);
    // The link itself succeeded, so after this throw isLinked() still returns true and the program
    // can be enabled.
    if (log.find("run in software") != std::string::npos)
        throw InternalException(kUnit, __LINE__, ("Program Link Error(Falling to Software): \n" + log).c_str());
}

bool Program::isLinked() const
{
    return parameter(_hObject, GL_LINK_STATUS) != 0;
}

bool Program::validate() const
{
    // GL validates against the state current at this call, so textures and sampler uniforms should
    // be set first; the answer holds for that state only.
    ZYR_OGL_TABLE(glValidateProgram)(_hObject);
    return parameter(_hObject, GL_VALIDATE_STATUS) != 0;
}

int Program::getInfoLogLength() const
{
    return parameter(_hObject, GL_INFO_LOG_LENGTH);
}

void Program::getInfoLog(int maxLength, char* log)
{
    internal::requirePointer(log, "Enforce log != NULL", kUnit, __LINE__);
    // Receives the length without the terminator and is dropped: GL null-terminates the text and
    // cuts it to fit maxLength.
    GLsizei written = 0;
    ZYR_OGL_TABLE(glGetProgramInfoLog)(_hObject, maxLength, &written, log);
}

void Program::enable()
{
    // Given an unlinked program, glUseProgram raises a GL error and leaves the earlier program
    // current, so later uniforms would go to that one.
    if (!isLinked())
        throw InternalException(kUnit, __LINE__, "Program must be linked before being enabled");
    ZYR_OGL_TABLE(glUseProgram)(_hObject);
}

void Program::disable()
{
    ZYR_OGL_TABLE(glUseProgram)(0);
}

bool Program::isEnabled() const
{
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    return static_cast<GLuint>(current) == _hObject;
}

void Program::setAttributeLocation(unsigned int index, char const* name)
{
    internal::requirePointer(name, "Enforce name != NULL", kUnit, __LINE__);
    ZYR_OGL_TABLE(glBindAttribLocation)(_hObject, index, name);
}

int Program::getAttributeLocation(char const* name)
{
    internal::requirePointer(name, "Enforce name != NULL", kUnit, __LINE__);
    // Gives -1 when no active attribute has this name or the program has not been linked.
    return ZYR_OGL_TABLE(glGetAttribLocation)(_hObject, name);
}

int Program::getUniformLocation(char const* name) const
{
    // Also the look-up of every setter by name.
    internal::requirePointer(name, "Enforce name != NULL", kUnit, __LINE__);
    return ZYR_OGL_TABLE(glGetUniformLocation)(_hObject, name);
}

// The caller's file and line are passed on so that the exception names the query that was refused.
void Program::requireLinked(char const* text, char const* file, int line) const
{
    if (!isLinked())
        throw InternalException(file, line, text);
}

unsigned int Program::getActiveUniformCount() const
{
    requireLinked("Program must be linked to get active uniform count", kUnit, __LINE__);
    return static_cast<unsigned int>(parameter(_hObject, GL_ACTIVE_UNIFORMS));
}

void Program::getActiveUniform(unsigned int index, int bufSize, int* size, unsigned int* type, char* name) const
{
    internal::requirePointer(size, "Enforce size != NULL", kUnit, __LINE__);
    internal::requirePointer(type, "Enforce type != NULL", kUnit, __LINE__);
    internal::requirePointer(name, "Enforce name != NULL", kUnit, __LINE__);
    requireLinked("Program must be linked to get active uniform count", kUnit, __LINE__);
    GLsizei written = 0;
    // index runs from 0 to getActiveUniformCount() - 1. bufSize includes the terminator, and
    // getMaxUniformStringLength() gives a size that fits the longest name. size receives the
    // number of array elements, 1 for a uniform that is not an array.
    ZYR_OGL_TABLE(glGetActiveUniform)(_hObject, index, bufSize, &written, size, type, name);
}

int Program::getMaxUniformStringLength() const
{
    requireLinked("Program must be linked to get active uniform count", kUnit, __LINE__);
    return parameter(_hObject, GL_ACTIVE_UNIFORM_MAX_LENGTH);
}

void Program::requireEnabled() const
{
    if (!isEnabled())
        throw InternalException(kUnit, __LINE__, "Program must be enabled to set uniform parameter");
}

void Program::sendIntValues(int location, int n, int const* v) const
{
    // sendValues passes the number of values it packed, 1 to 4, so the default branch is the
    // four-component case and v holds exactly n elements.
    switch (n) {
    case 1: ZYR_OGL_TABLE(glUniform1i)(location, v[0]); break;
    case 2: ZYR_OGL_TABLE(glUniform2i)(location, v[0], v[1]); break;
    case 3: ZYR_OGL_TABLE(glUniform3i)(location, v[0], v[1], v[2]); break;
    default: ZYR_OGL_TABLE(glUniform4i)(location, v[0], v[1], v[2], v[3]); break;
    }
}

void Program::sendFloatValues(int location, int n, float const* v) const
{
    // Kept apart from the integer calls because GL refuses glUniform1i on a float uniform and
    // glUniform1f on a sampler: for a float uniform pass 1.0f, not 1.
    switch (n) {
    case 1: ZYR_OGL_TABLE(glUniform1f)(location, v[0]); break;
    case 2: ZYR_OGL_TABLE(glUniform2f)(location, v[0], v[1]); break;
    case 3: ZYR_OGL_TABLE(glUniform3f)(location, v[0], v[1], v[2]); break;
    default: ZYR_OGL_TABLE(glUniform4f)(location, v[0], v[1], v[2], v[3]); break;
    }
}

void Program::sendIntArray(int location, int n, int count, int const* values, bool skipUnknown) const
{
    // Tested before the location, so null is refused even where an unknown location would skip the
    // send.
    internal::requirePointer(values, "Enforce values != NULL", kUnit, __LINE__);
    if (skipUnknown && location == nUnknownLocation)
        return;
    // count is in vectors, not ints: n = 3 with count = 2 reads six ints from values.
    switch (n) {
    case 1: ZYR_OGL_TABLE(glUniform1iv)(location, count, values); break;
    case 2: ZYR_OGL_TABLE(glUniform2iv)(location, count, values); break;
    case 3: ZYR_OGL_TABLE(glUniform3iv)(location, count, values); break;
    default: ZYR_OGL_TABLE(glUniform4iv)(location, count, values); break;
    }
}

void Program::sendFloatArray(int location, int n, int count, float const* values, bool skipUnknown) const
{
    internal::requirePointer(values, "Enforce values != NULL", kUnit, __LINE__);
    // GL itself ignores location -1, so returning here only saves the call.
    if (skipUnknown && location == nUnknownLocation)
        return;
    switch (n) {
    case 1: ZYR_OGL_TABLE(glUniform1fv)(location, count, values); break;
    case 2: ZYR_OGL_TABLE(glUniform2fv)(location, count, values); break;
    case 3: ZYR_OGL_TABLE(glUniform3fv)(location, count, values); break;
    default: ZYR_OGL_TABLE(glUniform4fv)(location, count, values); break;
    }
}

void Program::sendMatrices(int location, int n, int count, float const* values, unsigned char transpose,
                           bool skipUnknown) const
{
    internal::requirePointer(values, "Enforce values != NULL", kUnit, __LINE__);
    if (skipUnknown && location == nUnknownLocation)
        return;
    // Each matrix takes n * n floats, so n = 3 with count = 2 reads 18. With transpose 0 the first
    // n floats are the first column; for n = 4 a translation then sits in elements 12 to 14.
    switch (n) {
    case 2: ZYR_OGL_TABLE(glUniformMatrix2fv)(location, count, transpose, values); break;
    case 3: ZYR_OGL_TABLE(glUniformMatrix3fv)(location, count, transpose, values); break;
    default: ZYR_OGL_TABLE(glUniformMatrix4fv)(location, count, transpose, values); break;
    }
}

} // namespace ZYR::OGL

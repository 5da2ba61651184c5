#pragma once

#include "zyr_ogl/Export.h"
#include "zyr_ogl/ogl/Shader.h"

#include <type_traits>

namespace ZYR::OGL {

namespace internal {

// One to four uniform values of one of the types the setters take.
template <class T, class... More>
constexpr bool isUniformValue = (std::is_same_v<T, bool> || std::is_same_v<T, unsigned char> ||
                                 std::is_same_v<T, int> || std::is_same_v<T, float>) &&
                                (std::is_same_v<T, More> && ...) && sizeof...(More) <= 3;

} // namespace internal

// One OpenGL 2.0 program object: attaches shaders, links (optionally
// reporting failure and a driver's fall-back to software), validates, is
// made current, and gives attribute and uniform locations and values.
// Nothing is cached; every GL call goes through the function table of the
// calling thread's current context. Not copyable (see GLSLObject).
//
// Uniform setters come in two families. The safe ones (no suffix) throw
// unless this program is the current one, since GL sets uniforms of the
// current program whatever program is meant. The _Unsafe ones leave that to
// the caller (enable() first). Each exists by location and by name (looked
// up on every call); location -1 (a name that is not an active uniform)
// changes nothing.
class ZYR_OGL_API Program : public GLSLObject {
public:
    static constexpr int nUnknownLocation = -1;

    Program();
    // GL defers the deletion while the program is current.
    ~Program() override;

    static bool isSupported();

    // The shader must hold source (compiled or not).
    void attach(VertexShader* shader);
    void attach(FragmentShader* shader);
    void detach(VertexShader const* shader);
    void detach(FragmentShader const* shader);
    void detachAllShaders();
    void detachAllVertexShaders();
    void detachAllFragmentShaders();

    // Makes, fills, compiles (errors show at link time) and attaches a
    // shader; the program owns it from then on.
    void loadVertexShader(unsigned int count, char const** strings, int* lengths);
    void loadFragmentShader(unsigned int count, char const** strings, int* lengths);

    // With checkErrors a failed link, or one that falls back to software,
    // throws with the driver's log.
    void link(bool checkErrors);
    bool isLinked() const;
    // The validation log is left in the info log.
    bool validate() const;
    int getInfoLogLength() const;
    void getInfoLog(int maxLength, char* log);

    // Needs a successful link.
    void enable();
    // Makes no program current, whatever program was.
    void disable();
    bool isEnabled() const;

    // Applied at the next link.
    void setAttributeLocation(unsigned int index, char const* name);
    int getAttributeLocation(char const* name);
    int getUniformLocation(char const* name) const;

    // The three need a successful link.
    unsigned int getActiveUniformCount() const;
    void getActiveUniform(unsigned int index, int bufSize, int* size, unsigned int* type, char* name) const;
    int getMaxUniformStringLength() const;

    void postLinkInit() {}
    void assertActiveUniformType(int, unsigned int, unsigned int) const {}

    // One to four values of one type: bool and unsigned char go to the
    // integer calls unchanged (0 or 1, 0 to 255), int to the integer calls,
    // float to the float calls.
    template <class T, class... More, class = std::enable_if_t<internal::isUniformValue<T, More...>>>
    void setUniform(int location, T x, More... more)
    {
        requireEnabled();
        sendValues(location, x, more...);
    }
    template <class T, class... More, class = std::enable_if_t<internal::isUniformValue<T, More...>>>
    void setUniform(char const* name, T x, More... more)
    {
        requireEnabled();
        setUniform(getUniformLocation(name), x, more...);
    }
    template <class T, class... More, class = std::enable_if_t<internal::isUniformValue<T, More...>>>
    void setUniform_Unsafe(int location, T x, More... more)
    {
        if (location != nUnknownLocation)
            sendValues(location, x, more...);
    }
    template <class T, class... More, class = std::enable_if_t<internal::isUniformValue<T, More...>>>
    void setUniform_Unsafe(char const* name, T x, More... more)
    {
        setUniform_Unsafe(getUniformLocation(name), x, more...);
    }

// The sampler setters: the texture unit the sampler reads.
#define ZYR_OGL_SAMPLER_SETTERS(Name)                                                                         \
    void Name(int location, int unit) { setUniform(location, unit); }                                         \
    void Name(char const* name, int unit) { setUniform(name, unit); }                                         \
    void Name##_Unsafe(int location, int unit) { setUniform_Unsafe(location, unit); }                         \
    void Name##_Unsafe(char const* name, int unit) { setUniform_Unsafe(name, unit); }

    ZYR_OGL_SAMPLER_SETTERS(setUniformSampler1D)
    ZYR_OGL_SAMPLER_SETTERS(setUniformSampler2D)
    ZYR_OGL_SAMPLER_SETTERS(setUniformSampler3D)
    ZYR_OGL_SAMPLER_SETTERS(setUniformSampler2DRECT)
#undef ZYR_OGL_SAMPLER_SETTERS

// count matrices of n by n floats, column-major unless transpose is nonzero;
// and one matrix.
#define ZYR_OGL_MATRIX_SETTERS(n)                                                                             \
    void setUniformMatrices##n(int location, int count, float const* values, unsigned char transpose)         \
    {                                                                                                         \
        requireEnabled();                                                                                     \
        sendMatrices(location, n, count, values, transpose, false);                                           \
    }                                                                                                         \
    void setUniformMatrices##n(char const* name, int count, float const* values, unsigned char transpose)     \
    {                                                                                                         \
        setUniformMatrices##n(getUniformLocation(name), count, values, transpose);                            \
    }                                                                                                         \
    void setUniformMatrices##n##_Unsafe(int location, int count, float const* values, unsigned char transpose) \
    {                                                                                                         \
        sendMatrices(location, n, count, values, transpose, true);                                            \
    }                                                                                                         \
    void setUniformMatrices##n##_Unsafe(char const* name, int count, float const* values,                    \
                                        unsigned char transpose)                                              \
    {                                                                                                         \
        sendMatrices(getUniformLocation(name), n, count, values, transpose, true);                            \
    }                                                                                                         \
    void setUniformMatrix##n(int location, float const* values, unsigned char transpose)                      \
    {                                                                                                         \
        setUniformMatrices##n(location, 1, values, transpose);                                                \
    }                                                                                                         \
    void setUniformMatrix##n(char const* name, float const* values, unsigned char transpose)                  \
    {                                                                                                         \
        setUniformMatrices##n(name, 1, values, transpose);                                                    \
    }                                                                                                         \
    void setUniformMatrix##n##_Unsafe(int location, float const* values, unsigned char transpose)             \
    {                                                                                                         \
        setUniformMatrices##n##_Unsafe(location, 1, values, transpose);                                       \
    }                                                                                                         \
    void setUniformMatrix##n##_Unsafe(char const* name, float const* values, unsigned char transpose)         \
    {                                                                                                         \
        setUniformMatrices##n##_Unsafe(name, 1, values, transpose);                                           \
    }

    ZYR_OGL_MATRIX_SETTERS(2)
    ZYR_OGL_MATRIX_SETTERS(3)
    ZYR_OGL_MATRIX_SETTERS(4)
#undef ZYR_OGL_MATRIX_SETTERS

// count vectors of n int or float components. The safe by-name forms test
// the current program as every other safe setter does.
#define ZYR_OGL_ARRAY_SETTERS(Name, n)                                                                        \
    void Name(int location, int count, int* values)                                                           \
    {                                                                                                         \
        requireEnabled();                                                                                     \
        sendIntArray(location, n, count, values, false);                                                          \
    }                                                                                                         \
    void Name(int location, int count, float* values)                                                         \
    {                                                                                                         \
        requireEnabled();                                                                                     \
        sendFloatArray(location, n, count, values, false);                                                        \
    }                                                                                                         \
    void Name(char const* name, int count, int* values)                                                       \
    {                                                                                                         \
        requireEnabled();                                                                                     \
        Name(getUniformLocation(name), count, values);                                                        \
    }                                                                                                         \
    void Name(char const* name, int count, float* values)                                                     \
    {                                                                                                         \
        requireEnabled();                                                                                     \
        Name(getUniformLocation(name), count, values);                                                        \
    }                                                                                                         \
    void Name##_Unsafe(int location, int count, int* values) { sendIntArray(location, n, count, values, true); } \
    void Name##_Unsafe(int location, int count, float* values) { sendFloatArray(location, n, count, values, false); } \
    void Name##_Unsafe(char const* name, int count, int* values)                                              \
    {                                                                                                         \
        sendIntArray(getUniformLocation(name), n, count, values, false);                                          \
    }                                                                                                         \
    void Name##_Unsafe(char const* name, int count, float* values)                                            \
    {                                                                                                         \
        sendFloatArray(getUniformLocation(name), n, count, values, false);                                        \
    }

    ZYR_OGL_ARRAY_SETTERS(setUniform, 1)
    ZYR_OGL_ARRAY_SETTERS(setUniform2, 2)
    ZYR_OGL_ARRAY_SETTERS(setUniform3, 3)
    ZYR_OGL_ARRAY_SETTERS(setUniform4, 4)
#undef ZYR_OGL_ARRAY_SETTERS

private:
    template <class T, class... More>
    void sendValues(int location, T x, More... more)
    {
        int const n = 1 + static_cast<int>(sizeof...(More));
        if constexpr (std::is_same_v<T, float>) {
            float const values[] = {x, more...};
            sendFloatValues(location, n, values);
        } else {
            int const values[] = {static_cast<int>(x), static_cast<int>(more)...};
            sendIntValues(location, n, values);
        }
    }

    // Throws unless this program is current.
    void requireEnabled() const;
    // One uniform of n components, with glUniform<n>i or glUniform<n>f.
    void sendIntValues(int location, int n, int const* values) const;
    void sendFloatValues(int location, int n, float const* values) const;
    // count vectors of n components; with skipUnknown a location of -1
    // makes no GL call.
    void sendIntArray(int location, int n, int count, int const* values, bool skipUnknown) const;
    void sendFloatArray(int location, int n, int count, float const* values, bool skipUnknown) const;
    void sendMatrices(int location, int n, int count, float const* values, unsigned char transpose,
                      bool skipUnknown) const;
    void requireLinked(char const* text, char const* file, int line) const;
    void detachAllOfType(unsigned type);
};

} // namespace ZYR::OGL

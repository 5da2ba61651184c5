// The uniform setters on real GL: values set and read back, the current-
// program test of the safe setters, unknown locations.

#include "zyr_ogl/ogl/Program.h"

#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::Program;
using zyr_test::failureText;
using zyr_test::glEntry;

// Every uniform takes part in the result, so the driver keeps them all.
char const* source = "#version 120\n"
                           "uniform float f1; uniform vec2 f2; uniform vec3 f3; uniform vec4 f4;\n"
                           "uniform int i1; uniform ivec2 i2; uniform ivec3 i3; uniform ivec4 i4;\n"
                           "uniform bool b1; uniform bvec2 b2;\n"
                           "uniform mat2 m2; uniform mat3 m3; uniform mat4 m4;\n"
                           "uniform vec4 fa[2]; uniform vec3 f3a[2]; uniform int ia[3]; uniform ivec2 i2a[2];\n"
                           "uniform sampler2D s2;\n"
                           "void main() {\n"
                           "  float s = f1 + f2.x + f3.x + f4.x + float(i1 + i2.x + i3.x + i4.x + ia[0] + ia[2]\n"
                           "          + i2a[1].y);\n"
                           "  s += (b1 ? 1.0 : 0.0) + (b2.y ? 1.0 : 0.0) + m2[1][0] + m3[2][1] + m4[3][2];\n"
                           "  s += fa[1].w + f3a[1].z + texture2D(s2, vec2(0.5)).x;\n"
                           "  gl_Position = vec4(s);\n"
                           "}\n";

// Holds two programs linked from the same source. The tests set values on program_ and read them
// back from it, while other_ serves to be current in its place.
class UniformTest : public zyr_test::GLContextTest {
protected:
    void SetUp() override
    {
        // The base comes first, because making and linking a program needs the current context it
        // provides.
        GLContextTest::SetUp();
        program_ = std::make_unique<Program>();
        program_->loadVertexShader(1, &source, nullptr);
        program_->link(true);
        other_ = std::make_unique<Program>();
        other_->loadVertexShader(1, &source, nullptr);
        other_->link(true);
    }
    void TearDown() override
    {
        // The programs are let go before the base ends the context, while their GL objects can
        // still be deleted.
        program_.reset();
        other_.reset();
        GLContextTest::TearDown();
    }

    // Asks program_ even while other_ is current, as GL looks locations up by program object.
    int location(char const* name) const { return program_->getUniformLocation(name); }
    // count components of a uniform; of an array, the first count
    // components of its elements (GL hands out one element per location).
    template <class T, class Get>
    std::vector<T> read(char const* entry, char const* name, std::size_t count, std::size_t elements) const
    {
        auto const get = glEntry<Get>(entry);
        // Elements lie one after the other. For fa, with 4 components and 2 elements, there are 8
        // values and fa[1] is written from index 4 on.
        std::vector<T> values(count * elements);
        for (std::size_t i = 0; i < elements; ++i) {
            // A single element keeps its bare name, since GL has no "[0]" form for a uniform that
            // is not an array.
            std::string const element = elements == 1 ? name : std::string(name) + "[" + std::to_string(i) + "]";
            get(program_->objectID(), location(element.c_str()), values.data() + i * count);
        }
        return values;
    }
    std::vector<float> floats(char const* name, std::size_t count, std::size_t elements = 1) const
    {
        return read<float, PFNGLGETUNIFORMFVPROC>("glGetUniformfv", name, count, elements);
    }
    std::vector<int> ints(char const* name, std::size_t count, std::size_t elements = 1) const
    {
        return read<int, PFNGLGETUNIFORMIVPROC>("glGetUniformiv", name, count, elements);
    }

    std::unique_ptr<Program> program_;
    std::unique_ptr<Program> other_;
};

// Calls by location and by name alternate, so both routes are used for floats, ints and bools.
TEST_F(UniformTest, ValuesByLocationAndByName)
{
    program_->enable();
    program_->setUniform(location("f1"), 1.5f);
    program_->setUniform("f2", 1.0f, 2.0f);
    program_->setUniform(location("f3"), 1.0f, 2.0f, 3.0f);
    program_->setUniform("f4", 1.0f, 2.0f, 3.0f, 4.0f);
    program_->setUniform(location("i1"), 7);
    program_->setUniform("i2", 1, 2);
    program_->setUniform(location("i3"), 1, 2, 3);
    program_->setUniform("i4", 1, 2, 3, 4);
    program_->setUniform(location("b1"), true);
    program_->setUniform("b2", false, true);
    EXPECT_EQ(std::vector<float>{1.5f}, floats("f1", 1));
    EXPECT_EQ((std::vector<float>{1, 2}), floats("f2", 2));
    EXPECT_EQ((std::vector<float>{1, 2, 3}), floats("f3", 3));
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), floats("f4", 4));
    EXPECT_EQ(std::vector<int>{7}, ints("i1", 1));
    EXPECT_EQ((std::vector<int>{1, 2}), ints("i2", 2));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ints("i3", 3));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), ints("i4", 4));
    // GL gives a bool uniform back as 0 or 1, so bools are compared as ints.
    EXPECT_EQ(std::vector<int>{1}, ints("b1", 1));
    EXPECT_EQ((std::vector<int>{0, 1}), ints("b2", 2));

    // An unsigned char keeps its value: no normalisation.
    unsigned char const c = 200;
    program_->setUniform(location("i1"), c);
    EXPECT_EQ(std::vector<int>{200}, ints("i1", 1));
    program_->setUniform_Unsafe("i2", c, static_cast<unsigned char>(3));
    EXPECT_EQ((std::vector<int>{200, 3}), ints("i2", 2));

    // The value of a sampler uniform is the number of a texture unit, not the name of a texture,
    // and GL reads it back as an int.
    program_->setUniformSampler2D(location("s2"), 3);
    EXPECT_EQ(std::vector<int>{3}, ints("s2", 1));
    program_->setUniformSampler2D_Unsafe("s2", 5);
    EXPECT_EQ(std::vector<int>{5}, ints("s2", 1));
}

TEST_F(UniformTest, MatricesAndArrays)
{
    program_->enable();
    float const m2[] = {1, 2, 3, 4};
    // The last argument is GL's transpose flag. With 0 the four values are columns and come back
    // as given; with 1 they are rows, so {1, 2, 3, 4} is stored as columns {1, 3} and {2, 4}.
    program_->setUniformMatrix2(location("m2"), m2, 0);
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), floats("m2", 4));
    program_->setUniformMatrix2("m2", m2, 1);
    EXPECT_EQ((std::vector<float>{1, 3, 2, 4}), floats("m2", 4));
    std::vector<float> m4(16);
    for (int i = 0; i < 16; ++i)
        m4[i] = static_cast<float>(i);
    // Each source value equals its index. Transposed, index 1 of the result (column 0, row 1)
    // comes from source index 4, and index 4 from source index 1.
    program_->setUniformMatrices4_Unsafe(location("m4"), 1, m4.data(), 1);
    std::vector<float> const read = floats("m4", 16);
    EXPECT_EQ(4.0f, read[1]);
    EXPECT_EQ(1.0f, read[4]);
    float const m3[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    program_->setUniformMatrix3_Unsafe("m3", m3, 0);
    EXPECT_EQ(std::vector<float>(m3, m3 + 9), floats("m3", 9));

    std::vector<float> fa = {1, 2, 3, 4, 5, 6, 7, 8};
    // The count is in array elements, not in floats: 2 elements of a vec4 array read 8 floats from
    // the pointer.
    program_->setUniform4(location("fa"), 2, fa.data());
    EXPECT_EQ(fa, floats("fa", 4, 2));
    std::vector<float> f3a = {1, 2, 3, 4, 5, 6};
    program_->setUniform3("f3a", 2, f3a.data());
    EXPECT_EQ(f3a, floats("f3a", 3, 2));
    std::vector<int> ia = {4, 5, 6};
    program_->setUniform(location("ia"), 3, ia.data());
    EXPECT_EQ(ia, ints("ia", 1, 3));
    std::vector<int> i2a = {1, 2, 3, 4};
    program_->setUniform2_Unsafe("i2a", 2, i2a.data());
    EXPECT_EQ(i2a, ints("i2a", 2, 2));
}

// GL's glUniform calls name no program and write to the current one, so a setter called on
// program_ while other_ is current would change other_. The safe setters refuse that case and also
// the one with no program current.
TEST_F(UniformTest, SafeSettersNeedThisProgramCurrent)
{
    char const* const text = "Program must be enabled to set uniform parameter";
    int const f1 = location("f1");
    std::vector<float> values = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> ints6 = {1, 2, 3, 4, 5, 6};
    float const matrix[16] = {};
    // The setters need not fit the uniforms: f3a is an array of vec3 and gets setUniform2, and 0
    // is just some location. The test for the current program comes first and decides. The lambdas
    // capture by reference, so the arrays above have to outlive this list.
    std::vector<std::function<void()>> const safe = {
        [&] { program_->setUniform(f1, 1.0f); },
        [&] { program_->setUniform("f1", 1.0f); },
        [&] { program_->setUniform("i4", 1, 2, 3, 4); },
        [&] { program_->setUniformSampler1D(0, 1); },
        [&] { program_->setUniformMatrix4("m4", matrix, 0); },
        [&] { program_->setUniformMatrices3(0, 1, matrix, 0); },
        [&] { program_->setUniform2(0, 3, values.data()); },
        // By name too: it would set the name's location in the other program.
        [&] { program_->setUniform2("f3a", 3, values.data()); },
        [&] { program_->setUniform3("ia", 2, ints6.data()); },
    };
    // The order of the two passes matters: the first leaves other_ current, and the second
    // switches it off, after which no program is current.
    for (bool otherCurrent : {true, false}) {
        if (otherCurrent)
            other_->enable();
        else
            other_->disable();
        for (std::size_t i = 0; i < safe.size(); ++i)
            EXPECT_EQ(text, failureText(safe[i])) << i << (otherCurrent ? " other current" : " none current");
    }

    // The _Unsafe setters leave that test out. GL then writes to other_, which was linked from the
    // same source and so has these uniforms too.
    other_->enable();
    EXPECT_EQ("<no exception>", failureText([&] { program_->setUniform_Unsafe(f1, 1.0f); }));
    EXPECT_EQ("<no exception>", failureText([&] { program_->setUniform4_Unsafe("fa", 2, values.data()); }));
}

TEST_F(UniformTest, UnknownLocationsChangeNothing)
{
    program_->enable();
    program_->setUniform("f1", 2.5f);
    // GL keeps an error until it is read, and may hold several. They are drained here so that the
    // check at the end sees only what the calls below cause.
    while (glGetError() != GL_NO_ERROR) {
    }
    std::vector<float> values = {1, 2, 3, 4};
    std::vector<int> ints4 = {1, 2, 3, 4};
    float const matrix[16] = {};
    // One failureText covers the whole group, because an exception in one call would skip the rest
    // and show up as the text.
    EXPECT_EQ("<no exception>", failureText([&] {
                  program_->setUniform("missing", 1);
                  program_->setUniform(Program::nUnknownLocation, 1.0f, 2.0f);
                  program_->setUniform_Unsafe(Program::nUnknownLocation, 3);
                  program_->setUniform_Unsafe("missing", 1.0f);
                  program_->setUniformMatrix4(Program::nUnknownLocation, matrix, 0);
                  program_->setUniformMatrix4_Unsafe("missing", matrix, 1);
                  program_->setUniform4_Unsafe(Program::nUnknownLocation, 1, values.data());
                  program_->setUniform4_Unsafe(Program::nUnknownLocation, 1, ints4.data());
                  program_->setUniform("missing", 1, values.data());
              }));
    // f1 is the witness: it was set before the group, and a call that strayed to a real location
    // could have changed it.
    EXPECT_EQ(std::vector<float>{2.5f}, floats("f1", 1));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

} // namespace

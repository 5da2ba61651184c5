/*
 * Compares the bit counts and the floating-point flag that a BufferFormat reports with a second
 * table kept here. One test walks the predefined formats, one feeds in values outside the
 * enumeration, and one passes the counts directly to the explicit constructor. The first and the
 * last share one field-by-field comparison.
 */
#include "zyr_ogl/ogl/BufferFormat.h"

#include "ContextTestSupport.h"

#include <gtest/gtest.h>

namespace {

using ZYR::OGL::BufferFormat;
using zyr_test::failureText;

struct Row {
    BufferFormat::tePredefined format;
    // Rows are filled by position, with stencil ahead of depth as in the explicit constructor.
    // With the two swapped, a D24S8 row would ask for 24 stencil and 8 depth bits.
    unsigned red, green, blue, alpha, stencil, depth;
    bool floatingPoint;
};

// The whole table, written out independently of the library's own.
Row const kRows[] = {
    {BufferFormat::R16F, 16, 0, 0, 0, 0, 0, true},
    {BufferFormat::R16F_D24, 16, 0, 0, 0, 0, 24, true},
    {BufferFormat::R16F_D24S8, 16, 0, 0, 0, 8, 24, true},
    {BufferFormat::R32F, 32, 0, 0, 0, 0, 0, true},
    {BufferFormat::R32F_D24, 32, 0, 0, 0, 0, 24, true},
    {BufferFormat::R32F_D24S8, 32, 0, 0, 0, 8, 24, true},
    {BufferFormat::RG16F, 16, 16, 0, 0, 0, 0, true},
    {BufferFormat::RG16F_D24, 16, 16, 0, 0, 0, 24, true},
    {BufferFormat::RG16F_D24S8, 16, 16, 0, 0, 8, 24, true},
    {BufferFormat::RG32F, 32, 32, 0, 0, 0, 0, true},
    {BufferFormat::RG32F_D24, 32, 32, 0, 0, 0, 24, true},
    {BufferFormat::RG32F_D24S8, 32, 32, 0, 0, 8, 24, true},
    {BufferFormat::RGB8, 8, 8, 8, 0, 0, 0, false},
    {BufferFormat::RGB8_D24, 8, 8, 8, 0, 0, 24, false},
    {BufferFormat::RGB8_D24S8, 8, 8, 8, 0, 8, 24, false},
    {BufferFormat::RGBA8, 8, 8, 8, 8, 0, 0, false},
    {BufferFormat::RGBA8_D24, 8, 8, 8, 8, 0, 24, false},
    {BufferFormat::RGBA8_D24S8, 8, 8, 8, 8, 8, 24, false},
    {BufferFormat::RGBA16F, 16, 16, 16, 16, 0, 0, true},
    {BufferFormat::RGBA16F_D24, 16, 16, 16, 16, 0, 24, true},
    {BufferFormat::RGBA16F_D24S8, 16, 16, 16, 16, 8, 24, true},
    {BufferFormat::RGBA16F_B, 16, 16, 16, 16, 0, 0, true},
    {BufferFormat::RGBA16F_B_D24, 16, 16, 16, 16, 0, 24, true},
    {BufferFormat::RGBA16F_B_D24S8, 16, 16, 16, 16, 8, 24, true},
};

// The row's format is left out of the comparison, so a caller with counts of its own can put any
// enumerator there.
void expectFields(Row const& row, BufferFormat const& format)
{
    EXPECT_EQ(row.red, format.redBits());
    EXPECT_EQ(row.green, format.greenBits());
    EXPECT_EQ(row.blue, format.blueBits());
    EXPECT_EQ(row.alpha, format.alphaBits());
    EXPECT_EQ(row.stencil, format.stencilBits());
    EXPECT_EQ(row.depth, format.depthBits());
    EXPECT_EQ(row.floatingPoint, format.floatingPointColor());
}

TEST(BufferFormat, EveryPredefinedFormatHasItsRow)
{
    ASSERT_EQ(24u, std::size(kRows));
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        SCOPED_TRACE(i);
        // Rows must stay in enumeration order: RG16F stands at index 6, so its value has to be 6.
        EXPECT_EQ(static_cast<int>(i), kRows[i].format);
        expectFields(kRows[i], BufferFormat(kRows[i].format));
    }
}

TEST(BufferFormat, ValuesOutsideTheTableAreRefused)
{
    // 24 is the first value past the last row, whose index is 23; -1 tries the lower end.
    for (int value : {24, -1, 1000}) {
        SCOPED_TRACE(value);
        EXPECT_EQ("Trying to construct an buffer-format not recognized by this method",
                  failureText([value] { BufferFormat(static_cast<BufferFormat::tePredefined>(value)); }));
    }
}

TEST(BufferFormat, ExplicitConstructorTakesStencilBeforeDepth)
{
    BufferFormat const format(10, 11, 12, 2, 8, 24, false);
    expectFields({BufferFormat::RGB8, 10, 11, 12, 2, 8, 24, false}, format);

    // Bit counts are passed on unchanged, however unusual.
    expectFields({BufferFormat::RGB8, 0, 300, 0, 0, 0, 0, true}, BufferFormat(0, 300, 0, 0, 0, 0, true));
}

} // namespace

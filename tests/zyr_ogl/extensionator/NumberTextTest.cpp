#include "zyr_ogl/extensionator/internal/NumberText.h"

#include "StreamStates.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::numbertext::Text;

std::string str(Text const& t)
{
    return std::string(t.data, t.size);
}

template <class T>
std::string streamed(T value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// The text must be the one a default stream writes, value for value: the
// tracer's lines and the recorder's code both rest on it.
TEST(NumberText, IntegersAreWhatADefaultStreamWrites)
{
    for (long long v : {0LL, 1LL, -1LL, 42LL, -2147483648LL, 2147483647LL, 4294967295LL,
                        std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()}) {
        EXPECT_EQ(streamed(v), str(ZYR::OGL::numbertext::integer(v)));
    }
    EXPECT_EQ("18446744073709551615",
              str(ZYR::OGL::numbertext::integer(std::numeric_limits<unsigned long long>::max())));
    EXPECT_EQ("-32768", str(ZYR::OGL::numbertext::integer(short(-32768))));
}

// 32-bit numbers of nine and ten digits (a float's bit pattern) take a path
// of their own: its edges and random values of every type that goes there.
TEST(NumberText, ThirtyTwoBitIntegersOfEveryLengthAreWhatADefaultStreamWrites)
{
    for (std::int64_t v : {99999999LL, 100000000LL, 100000001LL, 999999999LL, 1000000000LL, 1099999999LL,
                           2147483647LL, -99999999LL, -100000000LL, -1000000000LL, -2147483647LL, -2147483648LL}) {
        EXPECT_EQ(streamed(v), str(ZYR::OGL::numbertext::integer(static_cast<int>(v)))) << v;
        if (v >= 0) {
            EXPECT_EQ(streamed(v), str(ZYR::OGL::numbertext::integer(static_cast<unsigned int>(v)))) << v;
        }
    }
    EXPECT_EQ("4294967295", str(ZYR::OGL::numbertext::integer(4294967295u)));
    EXPECT_EQ("4200000000", str(ZYR::OGL::numbertext::integer(4200000000u)));
    std::mt19937 random(5);
    for (int i = 0; i < 200000; ++i) {
        std::uint32_t const bits = random() >> (i % 32);
        ASSERT_EQ(streamed(bits), str(ZYR::OGL::numbertext::integer(bits))) << bits;
        ASSERT_EQ(streamed(static_cast<std::int32_t>(bits)),
                  str(ZYR::OGL::numbertext::integer(static_cast<std::int32_t>(bits))))
            << bits;
        ASSERT_EQ(streamed(static_cast<short>(bits)), str(ZYR::OGL::numbertext::integer(static_cast<short>(bits))))
            << bits;
    }
}

TEST(NumberText, FloatsAndDoublesAreWhatADefaultStreamWrites)
{
    double const special[] = {0.0, -0.0, 0.1, 0.5, 1.0, -2.0, 32.0, 100000.0, 1e6, 123456.5, 0.0001,
                              0.00001, 0.123456789, 1e300, -1e-300,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::lowest(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::quiet_NaN()};
    for (double v : special) {
        EXPECT_EQ(streamed(v), str(ZYR::OGL::numbertext::floating(v))) << v;
        float f = static_cast<float>(v);
        EXPECT_EQ(streamed(f), str(ZYR::OGL::numbertext::floating(f))) << f;
    }
    // Random bit patterns reach every exponent, subnormals and NaN payloads.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        ASSERT_EQ(streamed(d), str(ZYR::OGL::numbertext::floating(d))) << bits;
        std::uint32_t low = static_cast<std::uint32_t>(bits);
        float f;
        std::memcpy(&f, &low, sizeof f);
        ASSERT_EQ(streamed(f), str(ZYR::OGL::numbertext::floating(f))) << low;
    }
}

// The fast path gives floating()'s text exactly: the corners of its own
// arithmetic (ties of the sixth digit, a carry into a seventh, the edges of
// its range), random bit patterns, and values spread evenly over its range.
TEST(NumberText, FloatingFastIsFloatingsText)
{
    double const corners[] = {0.0, -0.0, 0.2, 1.0, 1e-38, -1e-38, 1.5e-38, 9.99999e-38, 9.99999e37, 1e38, 999999.5, 999999.49999,
                              9999995.0, 99999.95, 0.000099999949999, 9.999995e-5, 1e-5, 1e-4, 123456.5,
                              0.1234565, 1.0 / 3.0, 2.0 / 3.0, 1e-39, 1e300,
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (double v : corners) {
        EXPECT_EQ(str(ZYR::OGL::numbertext::floating(v)), str(ZYR::OGL::numbertext::floatingFast(v))) << v;
        float const f = static_cast<float>(v);
        EXPECT_EQ(str(ZYR::OGL::numbertext::floating(f)), str(ZYR::OGL::numbertext::floatingFast(f))) << f;
    }
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> decades(-39.0, 39.0);
    for (int i = 0; i < 400000; ++i) {
        std::uint64_t const bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        ASSERT_EQ(str(ZYR::OGL::numbertext::floating(d)), str(ZYR::OGL::numbertext::floatingFast(d))) << bits;
        std::uint32_t const low = static_cast<std::uint32_t>(bits);
        float f;
        std::memcpy(&f, &low, sizeof f);
        ASSERT_EQ(str(ZYR::OGL::numbertext::floating(f)), str(ZYR::OGL::numbertext::floatingFast(f))) << low;
        double const spread = (i % 2 ? -1 : 1) * std::pow(10.0, decades(random));
        ASSERT_EQ(str(ZYR::OGL::numbertext::floating(spread)), str(ZYR::OGL::numbertext::floatingFast(spread)))
            << spread;
        // Six-digit decimals and the ties between them.
        double const six = static_cast<double>(random() % 2000000) / 2.0 * std::pow(10.0, decades(random) / 4);
        ASSERT_EQ(str(ZYR::OGL::numbertext::floating(six)), str(ZYR::OGL::numbertext::floatingFast(six))) << six;
    }
}

// A client may set another rounding mode: the fast path's arithmetic must not
// change the text, which is the one of the default mode.
TEST(NumberText, FloatingFastIsTheSameInEveryRoundingMode)
{
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> decades(-39.0, 39.0);
    std::vector<double> values = {0.2, 0.4, 0.6, 1.0, 123456.5, 999999.5, 0.1234565, 1e-5, 2.5e37};
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t const low = static_cast<std::uint32_t>(random());
        float f;
        std::memcpy(&f, &low, sizeof f);
        values.push_back(f);
        values.push_back((i % 2 ? -1 : 1) * std::pow(10.0, decades(random)));
        values.push_back(static_cast<double>(random() % 2000000) / 2.0);
    }
    std::vector<std::string> expected;
    for (double v : values) {
        expected.push_back(str(ZYR::OGL::numbertext::floating(v)));
    }
    int const original = std::fegetround();
    for (int mode : {FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD, FE_TONEAREST}) {
        ASSERT_EQ(0, std::fesetround(mode));
        std::size_t mismatches = 0;
        std::string first;
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::string const fast = str(ZYR::OGL::numbertext::floatingFast(values[i]));
            if (fast != expected[i] && mismatches++ == 0) {
                first = expected[i] + " written as " + fast;
            }
        }
        std::fesetround(original);
        EXPECT_EQ(0u, mismatches) << "rounding mode " << mode << ": " << first;
    }
}

// Recorded code: a float or double reads back bit for bit (a float through a
// double, as a compiler reads its literal), as the six-digit text where that
// does, otherwise as the shortest text that does.
struct CodeCase {
    double value;
    bool isFloat;
    char const* text;
};

float floatOfBits(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string exactText(double value, bool isFloat)
{
    return isFloat ? str(ZYR::OGL::numbertext::exactFloating(static_cast<float>(value)))
                   : str(ZYR::OGL::numbertext::exactFloating(value));
}

// The value a compiler gives the text as a literal of the parameter's type:
// a text without a point or an exponent is an integer literal, converted
// ("-0" is the integer zero negated, +0.0).
bool readsBack(std::string const& text, double value, bool isFloat)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double back = 0;
    if (text.find_first_of(".e") == std::string::npos) {
        long long integer = 0;
        in >> integer;
        back = static_cast<double>(integer);
    } else {
        in >> back;
    }
    if (isFloat) {
        float const f = static_cast<float>(back), expected = static_cast<float>(value);
        return std::memcmp(&f, &expected, sizeof f) == 0;
    }
    return std::memcmp(&back, &value, sizeof back) == 0;
}

TEST(NumberText, CodeTextReadsBackBitForBit)
{
    CodeCase const cases[] = {
        {0.5, false, "0.5"},
        {-0.0, false, "-0.0"},
        {0.0, false, "0"},
        {0.1, false, "0.1"},
        {123456.0, false, "123456"},
        {1000000.0, false, "1e+06"},
        {1000064.0, false, "1.000064e+06"},
        {1000000.5, false, "1.0000005e+06"},
        {0.123456789, false, "0.123456789"},
        {1.0 / 3.0, false, "0.3333333333333333"},
        {std::numeric_limits<double>::denorm_min(), false, "4.94066e-324"},
        {-std::numeric_limits<double>::max(), false, "-1.7976931348623157e+308"},
        {-std::numeric_limits<double>::min(), false, "-2.2250738585072014e-308"},
        {0.1f, true, "0.1"},
        {-0.0f, true, "-0.0"},
        {0.0f, true, "0"},
        {1234567.0f, true, "1.234567e+06"},
        {16777216.0f, true, "1.6777216e+07"},
        {std::numeric_limits<float>::max(), true, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), true, "1.4013e-45"},
        // Its shortest text, "7.038531e-26", read as a double, rounds to
        // the next float: nine digits do not.
        {floatOfBits(363742205u), true, "7.03853069e-26"},
    };
    for (CodeCase const& c : cases) {
        EXPECT_EQ(c.text, exactText(c.value, c.isFloat)) << c.text;
        EXPECT_TRUE(readsBack(c.text, c.value, c.isFloat)) << c.text;
    }
    // Random bit patterns, in every rounding mode (the text is the same; the
    // compiler reads it to nearest).
    std::mt19937_64 random(17);
    std::vector<double> doubles;
    std::vector<float> floats;
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t const bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        float const f = floatOfBits(static_cast<std::uint32_t>(bits));
        if (std::isfinite(d))
            doubles.push_back(d);
        if (std::isfinite(f))
            floats.push_back(f);
    }
    std::vector<std::string> expected;
    for (double d : doubles) {
        std::string const text = exactText(d, false);
        std::string const six = str(ZYR::OGL::numbertext::floating(d));
        ASSERT_TRUE(readsBack(text, d, false)) << text;
        ASSERT_EQ(readsBack(six, d, false), text == six) << text;
        expected.push_back(text);
    }
    for (float f : floats) {
        std::string const text = exactText(f, true);
        std::string const six = str(ZYR::OGL::numbertext::floating(f));
        ASSERT_TRUE(readsBack(text, f, true)) << text;
        ASSERT_EQ(readsBack(six, f, true), text == six) << text;
        expected.push_back(text);
    }
    int const original = std::fegetround();
    for (int mode : {FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD}) {
        ASSERT_EQ(0, std::fesetround(mode));
        std::size_t mismatches = 0, i = 0;
        for (double d : doubles)
            mismatches += exactText(d, false) != expected[i++];
        for (float f : floats)
            mismatches += exactText(f, true) != expected[i++];
        std::fesetround(original);
        EXPECT_EQ(0u, mismatches) << "rounding mode " << mode;
    }
}

// Only a stream whose own insertions write these texts is in the default state.
TEST(NumberText, DefaultStateIsTheStateWhoseInsertionsWriteTheseTexts)
{
    for (zyr_test::StreamState const& state : zyr_test::streamStates()) {
        std::ostringstream out;
        state.apply(out);
        EXPECT_EQ(state.isDefault, ZYR::OGL::numbertext::isDefaultState(out)) << state.name;
    }
}

TEST(NumberText, PutIgnoresTheStreamsSettings)
{
    std::ostringstream out;
    out << std::hex << std::showpos;
    out.width(12);
    out.fill('*');
    ZYR::OGL::numbertext::put(out, ZYR::OGL::numbertext::integer(255));
    EXPECT_EQ("255", out.str());
}

} // namespace

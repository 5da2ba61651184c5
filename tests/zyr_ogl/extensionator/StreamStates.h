#pragma once

// Stream states the tracer meets: the default one, a few that differ from it
// only in name or in settings nothing applies to, and the ones that change
// how the stream writes numbers or text. Each is set up on a fresh stream.

#include <ios>
#include <locale>
#include <ostream>
#include <string>
#include <vector>

namespace zyr_test {

// Digit grouping by threes with its own separators: every number of four or
// more digits reads differently.
struct GroupingPunctuation : std::numpunct<char> {
    char do_thousands_sep() const override { return '\''; }
    std::string do_grouping() const override { return "\3"; }
    char do_decimal_point() const override { return ','; }
};

struct StreamState {
    char const* name;
    bool isDefault;  // whether the stream writes as one in its default state
    void (*apply)(std::ostream&);
};

// Test names and failure messages name the state.
inline void PrintTo(StreamState const& state, std::ostream* out)
{
    *out << state.name;
}

inline std::vector<StreamState> const& streamStates()
{
    static std::vector<StreamState> const states = {
        {"Default", true, [](std::ostream&) {}},
        {"ClassicLocaleByName", true, [](std::ostream& out) { out.imbue(std::locale("C")); }},
        {"FillWithoutWidth", true, [](std::ostream& out) { out.fill('*'); }},
        {"Hexadecimal", false, [](std::ostream& out) { out << std::hex << std::showbase << std::uppercase; }},
        {"ShowPositive", false, [](std::ostream& out) { out << std::showpos; }},
        {"Precision3", false, [](std::ostream& out) { out.precision(3); }},
        {"Fixed", false, [](std::ostream& out) { out << std::fixed; }},
        {"Width", false,
         [](std::ostream& out) {
             out.width(30);
             out.fill('*');
         }},
        {"BoolAlpha", false, [](std::ostream& out) { out << std::boolalpha; }},
        {"GroupingLocale", false,
         [](std::ostream& out) { out.imbue(std::locale(std::locale::classic(), new GroupingPunctuation)); }},
    };
    return states;
}

} // namespace zyr_test

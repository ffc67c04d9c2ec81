// Culture-invariant text helpers: composite formatting ("{0}", "{1:00}") and
// number parsing and printing that never depend on the process locale.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// One value substituted into a composite format.
class FormatArg {
public:
    FormatArg(int v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(long v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(long long v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned long v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned long long v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(bool v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string v) : value_(std::move(v)) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}

    // The value written with a format specifier ("00", "0.00", "F2", "D3"); empty = default form.
    std::string ToString(std::string_view spec = {}) const;

private:
    std::variant<std::int64_t, float, double, bool, std::string> value_;
};

// Composite formatting: "{n}" and "{n:spec}" replaced by argument n, "{{" and "}}" are
// literal braces. A malformed item or an index without an argument is kept as written.
std::string FormatList(std::string_view format, const std::vector<FormatArg>& args);

template <typename... Args>
std::string Format(std::string_view format, Args&&... args) {
    return FormatList(format, std::vector<FormatArg>{FormatArg(std::forward<Args>(args))...});
}

// Shortest text that reads back to the same value ("0.85", "1", "1E-05").
std::string ToText(float value);
std::string ToText(double value);
// "True" / "False", the default text form of a boolean.
inline std::string ToText(bool value) { return value ? "True" : "False"; }

// Invariant parsing. Whole numbers: optional white space, optional sign, decimal digits.
// Reals also accept a point, thousands commas and an exponent. Anything else: none.
std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min, std::int64_t max);
std::optional<double> ParseReal(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// Rounds half to even, as the hub's level averages expect.
double RoundHalfToEven(double value);

std::string Trim(std::string_view text);
std::vector<std::string> Split(std::string_view text, char separator);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace Engine

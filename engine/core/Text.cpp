/*
 * Turns numbers and argument lists into text and reads numbers back from text. FormatList walks a
 * format string, finds each argument with ParseInteger and lets the argument's ToString render
 * itself, which ends in the shortest-digits, fixed-decimals or zero-padding helpers. The parsers
 * trim their input first and return an empty optional when it is not wholly a number in range. The
 * formatting side reports no errors: a spec or placeholder it cannot use comes out as literal
 * text. No state is kept between calls.
 */
#include "Text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Engine {

namespace {

// C#-style exponent: "1E-05", "1E+20".
std::string CSharpExponent(std::string s) {
    auto e = s.find('e');
    if (e == std::string::npos) return s;
    std::string mantissa = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    char sign = '+';
    if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) {
        sign = exp[0];
        // The sign is split off so that zero padding goes between it and the digits.
        exp = exp.substr(1);
    }
    while (exp.size() < 2) exp = "0" + exp;
    return mantissa + "E" + sign + exp;
}

template <typename T>
std::string Shortest(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // With no format given, to_chars writes the fewest digits that read back to the same value, in
    // plain or exponent form, whichever is shorter.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    std::string s(buf, end);
    // Keep plain notation for ordinary magnitudes, as the runtime this replaces did.
    double mag = std::fabs(static_cast<double>(value));
    // 100000 first comes out as "1e+05" because that is shorter, and is rewritten here as
    // "100000". The test uses the value widened to double: 1e-5f lies just below 1e-5 and stays
    // "1E-05", while the double 1e-5 becomes "0.00001".
    if (s.find('e') != std::string::npos && mag >= 1e-5 && mag < 1e15) {
        auto [end2, ec2] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        (void)ec2;
        s.assign(buf, end2);
    }
    return CSharpExponent(s);
}

std::string FixedDecimals(double value, int decimals) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // A small negative that rounds to zero loses its sign: -0.001 with two decimals prints "-0.00"
    // and is returned as "0.00".
    if (s == "-0" || (s.rfind("-0.", 0) == 0 && s.find_first_not_of("-0.") == std::string::npos)) s = s.substr(1);
    return s;
}

std::string PadInteger(std::int64_t v, std::size_t width) {
    bool neg = v < 0;
    // Negating in unsigned arithmetic keeps the most negative value valid, which a signed negation
    // would overflow. The width counts digits only, so -5 at width 3 gives "-005".
    unsigned long long magnitude = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    std::string digits = std::to_string(magnitude);
    while (digits.size() < width) digits = "0" + digits;
    return neg ? "-" + digits : digits;
}

}  // namespace

// Float and double stay separate because the shortest digits depend on the type: 0.1f gives "0.1",
// but widened to double first it would give "0.10000000149011612".
std::string ToText(float value) { return Shortest(value); }
std::string ToText(double value) { return Shortest(value); }

std::string FormatArg::ToString(std::string_view spec) const {
    // Strings and booleans ignore the spec.
    if (auto* s = std::get_if<std::string>(&value_)) return *s;
    if (auto* b = std::get_if<bool>(&value_)) return ToText(*b);
    bool isInt = std::holds_alternative<std::int64_t>(value_);
    double real = isInt ? static_cast<double>(std::get<std::int64_t>(value_))
                        : (std::holds_alternative<float>(value_) ? static_cast<double>(std::get<float>(value_))
                                                                 : std::get<double>(value_));
    if (spec.empty()) {
        if (isInt) return std::to_string(std::get<std::int64_t>(value_));
        if (auto* f = std::get_if<float>(&value_)) return ToText(*f);
        return ToText(real);
    }
    char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
    if ((kind == 'D' || kind == 'F' || kind == 'N') && spec.size() >= 1) {
        int n = 0;
        for (char c : spec.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::string(spec);
            n = n * 10 + (c - '0');
        }
        if (kind == 'D') {
            // D takes whole numbers only and pads the stored integer itself, since the double copy
            // loses precision beyond 2^53.
            if (!isInt) return std::string(spec);
            return PadInteger(std::get<std::int64_t>(value_), static_cast<std::size_t>(n));
        }
        // A bare "F" or "N" means two decimals, unlike "F0", which asks for none.
        if (spec.size() == 1) n = 2;
        return FixedDecimals(real, n);
    }
    // Custom numeric pattern of zeros, optionally with a decimal part: "00", "0.00", "#0.0".
    auto point = spec.find('.');
    std::string_view whole = spec.substr(0, point);
    std::string_view frac = point == std::string_view::npos ? std::string_view{} : spec.substr(point + 1);
    for (char c : spec)
        if (c != '0' && c != '#' && c != '.') return std::string(spec);
    std::size_t minWhole = 0;
    for (char c : whole) minWhole += c == '0';
    // Each character after the point, '#' as well as '0', asks for one decimal that is always
    // printed.
    int decimals = static_cast<int>(frac.size());
    std::string text = FixedDecimals(real, decimals);
    // The sign is set aside so that padding follows it: -7 with "00" gives "-07".
    bool neg = !text.empty() && text[0] == '-';
    if (neg) text = text.substr(1);
    auto dot = text.find('.');
    std::string intPart = text.substr(0, dot);
    std::string rest = dot == std::string::npos ? "" : text.substr(dot);
    // Without a '0' before the point, a zero whole part vanishes: 0.5 with "#.0" gives ".5".
    if (intPart == "0" && minWhole == 0) intPart.clear();
    while (intPart.size() < minWhole) intPart = "0" + intPart;
    return (neg ? "-" : "") + intPart + rest;
}

std::string FormatList(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            auto close = format.find('}', i);
            // An opening brace that is never closed ends the scan, and the rest is copied as it
            // stands.
            if (close == std::string_view::npos) {
                out.append(format.substr(i));
                break;
            }
            std::string_view item = format.substr(i + 1, close - i - 1);
            auto colon = item.find(':');
            std::string_view indexText = item.substr(0, colon);
            std::string_view spec = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
            // The lower bound of 0 makes the cast to an unsigned index valid. Spaces around the
            // index are accepted because ParseInteger trims.
            auto index = ParseInteger(indexText, 0, 1 << 20);
            if (!index || static_cast<std::size_t>(*index) >= args.size()) {
                out.append(format.substr(i, close - i + 1));
            } else {
                out += args[static_cast<std::size_t>(*index)].ToString(spec);
            }
            // The loop's own increment then steps past the closing brace.
            i = close;
        } else if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
            out += '}';
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min, std::int64_t max) {
    std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    std::size_t pos = 0;
    bool neg = false;
    if (t[0] == '+' || t[0] == '-') {
        neg = t[0] == '-';
        pos = 1;
    }
    if (pos >= t.size()) return std::nullopt;
    // Accumulate as a negative number so the most negative value fits.
    std::int64_t value = 0;
    for (; pos < t.size(); ++pos) {
        char c = t[pos];
        if (c < '0' || c > '9') return std::nullopt;
        int d = c - '0';
        // Tests before multiplying, so the next step cannot overflow. The division rounds toward
        // zero: with -922337203685477580 so far, a digit 8 still fits and a 9 is refused.
        if (value < (std::numeric_limits<std::int64_t>::min() + d) / 10) return std::nullopt;
        value = value * 10 - d;
    }
    if (!neg) {
        // 9223372036854775808 without a minus sign has no positive counterpart in 64 bits.
        if (value == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
        value = -value;
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::optional<double> ParseReal(std::string_view text) {
    std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    // Thousands commas are allowed only in the whole part.
    std::string cleaned;
    bool seenPointOrExp = false;
    for (char c : t) {
        if (c == ',') {
            if (seenPointOrExp) return std::nullopt;
            // Commas are dropped without checking group sizes, so "1,234.5" reads as 1234.5 and
            // "1,2" as 12.
            continue;
        }
        if (c == '.' || c == 'e' || c == 'E') seenPointOrExp = true;
        cleaned += c;
    }
    std::size_t start = 0;
    bool neg = false;
    // from_chars does not accept a leading plus, so the sign is taken off by hand and applied at
    // the end.
    if (!cleaned.empty() && (cleaned[0] == '+' || cleaned[0] == '-')) {
        neg = cleaned[0] == '-';
        start = 1;
    }
    if (start >= cleaned.size()) return std::nullopt;
    char first = cleaned[start];
    // Keeps out "inf" and "nan", which from_chars would accept, and a second sign.
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '.')) return std::nullopt;
    double value = 0;
    const char* b = cleaned.data() + start;
    const char* e = cleaned.data() + cleaned.size();
    auto [p, ec] = std::from_chars(b, e, value, std::chars_format::general);
    // Text left over after the number, as in "1.5x", fails the whole parse.
    if (ec != std::errc() || p != e) return std::nullopt;
    if (std::isinf(value)) return std::nullopt;
    return neg ? -value : value;
}

std::optional<float> ParseFloat(std::string_view text) {
    auto v = ParseReal(text);
    if (!v) return std::nullopt;
    // Checked before narrowing, because converting a double beyond the float range is undefined.
    if (std::fabs(*v) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(*v);
}

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
double RoundHalfToEven(double value) { return std::nearbyint(value); }

std::string Trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(b, e - b));
}

// Empty pieces are kept, so "a,,b" gives three parts and empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto pos = text.find(separator, start);
        parts.emplace_back(text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return parts;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a shorter text.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty search text matches at every position, so the loop would not end.
    if (from.empty()) return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skips the inserted text, so replacing "a" with "aa" does not match its own output again.
        pos += to.size();
    }
    return text;
}

}  // namespace Engine

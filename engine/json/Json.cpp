/*
 * Turns JSON text into values and values back into text, and supplies the warnings and the float
 * conversion that the field-binding templates call. Parse screens the text for emptiness and depth
 * before the library sees it, and turns library exceptions into failure results. Dump writes
 * through its own recursive printer instead of the library's, because number forms and indentation
 * are fixed here. Warnings name a key's path or a type, not the value found.
 */
#include "engine/json/Json.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <charconv>
#include <cmath>

namespace Engine::Json {

namespace Detail {

// Recurses to the root first, so text is joined from the outside in: for "levels[2].scores" the
// calls return "levels", then "levels[2]", then the whole path. A null node means the value has no
// enclosing key.
std::string PathText(const PathNode* node) {
    if (!node) return "(top level)";
    std::string head = node->parent ? PathText(node->parent) : std::string();
    if (!node->key) return head + "[" + std::to_string(node->index) + "]";
    // The dot goes only between two parts, so a key at the root has none.
    return head.empty() ? std::string(node->key) : head + "." + node->key;
}

void WarnWrongType(const PathNode* at, const Value& found, std::string_view expected) {
    Log::Warning(Format("JSON key \"{0}\" holds {1} where {2} was expected; ignored", PathText(at),
                        found.type_name(), expected));
}

void WarnOutOfRange(const PathNode* at) {
    Log::Warning(Format("JSON key \"{0}\" holds a number out of range; ignored", PathText(at)));
}

void WarnNonFinite(const PathNode* at) {
    Log::Warning(Format("JSON key \"{0}\" holds a non-finite number; written as 0", PathText(at)));
}

// A plain cast of 0.85f gives about 0.85000002384, and those digits would reach the file. Writing
// the float's shortest text and reading it back as a double gives 0.85 instead.
double FloatForJson(float value) {
    char buf[64];
    // Scientific form: the plain form would spell out every digit of a large whole float.
    auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    double result = 0;
    std::from_chars(buf, written.ptr, result);
    return result;
}

}  // namespace Detail

namespace {

// Shortest round-trip text; plain notation for ordinary magnitudes, a ".0" on whole values.
std::string RealText(double value) {
    // Write has already replaced non-finite fields, but a Value passed straight to Dump can still
    // hold one.
    if (!std::isfinite(value)) {
        Log::Warning("JSON value holds a non-finite number; written as 0");
        return "0.0";
    }
    char buf[400];
    double magnitude = std::fabs(value);
    // Zero needs its own test because it lies below the lower bound. 0.00001 is still written out,
    // while 1e15 goes to the other branch and comes out as "1e+15".
    bool plain = magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e15);
    auto written = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                         : std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, written.ptr);
    // Without a point or exponent the text would be read back as an integer, so 1 becomes "1.0".
    // Large values can need this too, since the general form picks plain digits when they are
    // shorter.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string StringText(const std::string& text) {
    // Invalid UTF-8 is replaced rather than thrown on: a writer never fails.
    return Value(text).dump(-1, ' ', false, Value::error_handler_t::replace);
}

// Appends to one shared buffer. depth is the level of the value itself: its items are indented at
// depth + 1 and its closing bracket at depth, so at the top level items get four spaces and the
// bracket none.
void DumpTo(std::string& out, const Value& value, bool pretty, int depth) {
    auto newline = [&](int level) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<std::size_t>(level) * 4, ' ');
    };
    switch (value.type()) {
        case Value::value_t::object: {
            // Handled apart so that pretty output gives "{}" on one line, not two braces with a
            // line break between them.
            if (value.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) out += ',';
                first = false;
                newline(depth + 1);
                out += StringText(it.key());
                out += pretty ? ": " : ":";
                DumpTo(out, it.value(), pretty, depth + 1);
            }
            newline(depth);
            out += '}';
            return;
        }
        case Value::value_t::array: {
            if (value.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ',';
                first = false;
                newline(depth + 1);
                DumpTo(out, item, pretty, depth + 1);
            }
            newline(depth);
            out += ']';
            return;
        }
        case Value::value_t::string: out += StringText(value.get_ref<const std::string&>()); return;
        case Value::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
        case Value::value_t::number_integer: out += std::to_string(value.get<std::int64_t>()); return;
        // Kept apart from the signed case because values above 9223372036854775807 do not fit in
        // int64_t.
        case Value::value_t::number_unsigned: out += std::to_string(value.get<std::uint64_t>()); return;
        case Value::value_t::number_float: out += RealText(value.get<double>()); return;
        // Binary and discarded values have no JSON text, so they are written as null to keep the
        // output readable.
        case Value::value_t::null:
        case Value::value_t::binary:
        case Value::value_t::discarded: out += "null"; return;
    }
}

// Nesting deeper than any record of ours is refused before parsing: writing such a value
// back would recurse once per level.
constexpr int kMaxDepth = 256;

// Counts open brackets in one pass without recursion. Level 256 passes and the 257th open bracket
// is refused. It does not check that brackets match; stray closers may take the count below zero,
// and the parser then rejects the text.
bool NestedTooDeeply(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // after it are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

Result<Value> Parse(std::string_view text) {
    if (Trim(text).empty()) return Fail("JSON text is empty");
    if (NestedTooDeeply(text)) return Fail("JSON text is nested too deeply");
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // Only the byte position is passed on, because the library's own message can quote part of
        // the input.
        return Fail(Format("JSON text is unreadable at byte {0}", static_cast<long long>(e.byte)));
    } catch (const std::exception&) {
        // Catches failures that are not syntax errors, such as a number too large for a double.
        return Fail("JSON text is unreadable");
    }
}

// Adds no final line break. The depth limit is applied in Parse, so a Value built in code is
// written at whatever depth it has.
std::string Dump(const Value& value, bool pretty) {
    std::string out;
    DumpTo(out, value, pretty, 0);
    return out;
}

}  // namespace Engine::Json

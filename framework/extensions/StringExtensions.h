// Culture-invariant number parsing on text that may be absent; any failure gives the default.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace TarnwickCore::Extensions::StringExtensions {

using Text = std::optional<std::string_view>;

std::int32_t ToShort(Text text, std::int16_t defaultValue = 0);
std::int32_t ToInt(Text text, std::int32_t defaultValue = 0);
std::int64_t ToLong(Text text, std::int64_t defaultValue = 0);
float ToFloat(Text text, float defaultValue = 0);
double ToDouble(Text text, float defaultValue = 0);

}  // namespace TarnwickCore::Extensions::StringExtensions

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace json {

// The number that `value`, the text of one valid JSON value, is when it is a whole number
// written without sign, fraction or exponent that fits 64 bits: what the JSON library reads as
// an unsigned integer. None for anything else.
std::optional<std::uint64_t> whole_number(std::string_view value);

}  // namespace json

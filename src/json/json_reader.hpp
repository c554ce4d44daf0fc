#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace json {

// Deeper nesting of arrays and objects than this reads as unreadable.
inline constexpr int max_depth = 127;

// The JSON value of `text`, or none when it is not exactly one JSON value (as valid_json) or nests
// deeper than max_depth. Unpaired surrogate escapes read as U+FFFD, and a number too large for a
// double reads as null, wherever it stands.
std::optional<nlohmann::json> parse_value(std::string_view text);

}  // namespace json

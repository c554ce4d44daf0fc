#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rpc {

// Deeper nesting of arrays and objects than this reads as unreadable.
inline constexpr int max_depth = 127;

// The JSON value of `text`, or none when it is not JSON or nests deeper than max_depth.
std::optional<nlohmann::json> parse_value(std::string_view text);

}  // namespace rpc

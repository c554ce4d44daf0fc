#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace reference {

// The result as the JSON library reads it, by json::parse_value, except that a number too large
// for a double reads as null where it stands instead of making the whole result unreadable.
std::optional<nlohmann::json> read(std::string_view text);

}  // namespace reference

#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string_view>

// How every renderer reads the members of an app result. Each member is optional and read by
// its exact key; a mistyped member reads as its empty value, so no reading ever fails.
namespace reference {

// The member `key` of `value`, or null when `value` is not an object or has no such member.
// Lets nested reads go through a missing or non-object parent.
const nlohmann::json& field(const nlohmann::json& value, std::string_view key);

// Whether `value` is an object holding `key`, whatever the member's value, null included.
bool present(const nlohmann::json& value, std::string_view key);

// The text of the member when it is a JSON string; otherwise the empty text.
std::string_view string_field(const nlohmann::json& value, std::string_view key);

// The member when it is a non-negative integer of at most 64 bits written without sign,
// fraction or exponent; otherwise no count.
std::optional<std::uint64_t> count_field(const nlohmann::json& value, std::string_view key);

// Whether the member is the JSON boolean true.
bool flag(const nlohmann::json& value, std::string_view key);

// The elements of the member when it is a JSON array; otherwise an empty list.
std::span<const nlohmann::json> list_field(const nlohmann::json& value, std::string_view key);

}  // namespace reference

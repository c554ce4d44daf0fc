#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "json/tape.hpp"

// How every renderer reads the members of an app result. Each member is optional and read by
// its exact key; a mistyped member reads as its empty value, so no reading ever fails.
namespace text {

// The member `key` of `value`, or null when `value` is not an object or has no such member.
// Lets nested reads go through a missing or non-object parent.
json::Value field(json::Value value, std::string_view key);

// Whether `value` is an object holding `key`, whatever the member's value, null included.
bool present(json::Value value, std::string_view key);

// The text of the member when it is a JSON string; otherwise the empty text.
std::string_view string_field(json::Value value, std::string_view key);

// The member when it is a non-negative integer of at most 64 bits written without sign,
// fraction or exponent; otherwise no count.
std::optional<std::uint64_t> count_field(json::Value value, std::string_view key);

// Whether the member is the JSON boolean true.
bool flag(json::Value value, std::string_view key);

// The elements of the member when it is a JSON array; otherwise an empty list.
json::List list_field(json::Value value, std::string_view key);

}  // namespace text

#include "reference/fields.hpp"

#include <nlohmann/json.hpp>

namespace reference {

const nlohmann::json& field(const nlohmann::json& value, std::string_view key) {
  static const nlohmann::json none;
  if (!value.is_object()) return none;
  const auto it = value.find(key);
  return it == value.end() ? none : *it;
}

bool present(const nlohmann::json& value, std::string_view key) {
  return value.is_object() && value.find(key) != value.end();
}

std::string_view string_field(const nlohmann::json& value, std::string_view key) {
  const auto& member = field(value, key);
  if (!member.is_string()) return {};
  return member.get_ref<const nlohmann::json::string_t&>();
}

std::optional<std::uint64_t> count_field(const nlohmann::json& value, std::string_view key) {
  // The reader keeps only plain non-negative integers unsigned: "-0" is signed, and fractions,
  // exponents and integers past 64 bits are floating, so all of those are no count.
  const auto& member = field(value, key);
  if (!member.is_number_unsigned()) return std::nullopt;
  return member.get<std::uint64_t>();
}

bool flag(const nlohmann::json& value, std::string_view key) {
  const auto& member = field(value, key);
  return member.is_boolean() && member.get<bool>();
}

std::span<const nlohmann::json> list_field(const nlohmann::json& value, std::string_view key) {
  const auto& member = field(value, key);
  if (!member.is_array()) return {};
  return member.get_ref<const nlohmann::json::array_t&>();
}

}  // namespace reference

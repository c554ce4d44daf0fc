#include "text/fields.hpp"

namespace text {

json::Value field(json::Value value, std::string_view key) { return value.member(key); }

bool present(json::Value value, std::string_view key) { return value.has_member(key); }

std::string_view string_field(json::Value value, std::string_view key) {
  return value.member(key).string();
}

std::optional<std::uint64_t> count_field(json::Value value, std::string_view key) {
  return value.member(key).count();
}

bool flag(json::Value value, std::string_view key) { return value.member(key).is_true(); }

json::List list_field(json::Value value, std::string_view key) {
  return value.member(key).elements();
}

}  // namespace text

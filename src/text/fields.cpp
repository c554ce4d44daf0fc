#include "text/fields.hpp"

namespace text {

Value field(Value value, std::string_view key) { return value.member(key); }

bool present(Value value, std::string_view key) { return value.has_member(key); }

std::string_view string_field(Value value, std::string_view key) {
  return value.member(key).string();
}

std::optional<std::uint64_t> count_field(Value value, std::string_view key) {
  return value.member(key).count();
}

bool flag(Value value, std::string_view key) { return value.member(key).is_true(); }

List list_field(Value value, std::string_view key) { return value.member(key).elements(); }

}  // namespace text

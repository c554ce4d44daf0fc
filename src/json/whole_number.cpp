#include "json/whole_number.hpp"

#include <charconv>

namespace json {

std::optional<std::uint64_t> whole_number(std::string_view value) {
  std::uint64_t number = 0;
  const char* const end = value.data() + value.size();
  // from_chars takes no sign but stops at a fraction or an exponent: those are refused whole.
  const auto read = std::from_chars(value.data(), end, number);
  if (value.empty() || read.ec != std::errc() || read.ptr != end) return std::nullopt;
  return number;
}

}  // namespace json

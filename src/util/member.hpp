#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace util {

// A member of a flat object to be written out, such as a request's params: its key and its
// value, a text, a switch, a whole number or a list of texts. It views what it names, which must
// outlive it: a text reaches its writer without a copy on the way.
struct Member {
  using Value = std::variant<std::string_view, bool, std::uint64_t, std::span<const std::string>>;
  std::string_view key;
  Value value;
};

}  // namespace util

#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace util {

// Whether `value` is one of its enumeration's enumerators. The compilers spell a template's
// arguments in __PRETTY_FUNCTION__: an enumerator by its name ("[with auto value =
// args::Command::Read]", clang "[value = args::Command::Read]"), any other value as a cast
// ("(args::Command)12").
template <auto value>
constexpr bool is_enumerator() {
  const std::string_view signature = __PRETTY_FUNCTION__;
  const std::size_t at = signature.rfind("= ");
  return at != std::string_view::npos && signature[at + 2] != '(';
}

template <typename Enum, std::size_t... value>
constexpr std::size_t leading_enumerators(std::index_sequence<value...>) {
  std::size_t count = 0;
  bool gap = false;
  ((gap = gap || !is_enumerator<static_cast<Enum>(value)>(), count += gap ? 0 : 1), ...);
  return count;
}

// How many enumerators `Enum` has, numbered from 0 without gaps (at most 64), counted by the
// compiler, so that a table sized by it grows when an enumerator is added.
template <typename Enum>
constexpr std::size_t enumerator_count() {
  return leading_enumerators<Enum>(std::make_index_sequence<64>());
}

}  // namespace util

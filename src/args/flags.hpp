#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "args/parse.hpp"

namespace args {

// A command flag: its canonical name (the long name without "--") and the field of Opts it
// fills. A switch fills a bool, a string flag a text, a number flag a whole number of at least
// `minimum`. `completion` says in a few words what it does, for the shells' completion lists
// only; a flag the help's "Flags for every command:" describes has none.
struct Flag {
  using Field = std::variant<bool Opts::*, std::optional<std::string> Opts::*,
                             std::optional<std::uint64_t> Opts::*>;
  std::string_view name;
  Field field;
  std::uint64_t minimum = 0;
  std::string_view completion = {};

  // Whether the flag takes a value: written without "=", the next word is that value.
  bool takes_value() const { return !std::holds_alternative<bool Opts::*>(field); }
};

// The command flag a flag word names ("--limit", or "-n" for dry-run), or null.
const Flag* find_flag(std::string_view word);

}  // namespace args

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "args/parse.hpp"

namespace args {

// What a flag's value is, which is also what a shell can offer after it: for a page, the titles
// of the app's pages.
enum class ValueKind { none, number, text, file, folder, page };

// A command flag: its canonical name (the long name without "--") and the field of Opts it
// fills. A switch fills a bool, a string flag a text, a number flag a whole number of at least
// `minimum`.
struct Flag {
  using Field = std::variant<bool Opts::*, std::optional<std::string> Opts::*,
                             std::optional<std::uint64_t> Opts::*>;
  std::string_view name = {};
  Field field = {};
  std::uint64_t minimum = 0;
  std::string_view short_name = {};  // "-n", or empty
  // Its value as the help writes it ("N", "<ref>"); empty for a switch.
  std::string_view placeholder = {};
  // Its member of the request's params; empty for a flag the app is never sent.
  std::string_view request_key = {};
  ValueKind value = ValueKind::none;
  // What it does in a few words, for the shells' completion lists.
  std::string_view completion = {};

  // Whether the flag takes a value: written without "=", the next word is that value.
  constexpr bool takes_value() const { return !std::holds_alternative<bool Opts::*>(field); }
};

// A flag accepted with every command and with none, as the help's flags block lists it.
struct GlobalFlag {
  std::string_view name = {};        // "--socket"
  std::string_view short_name = {};  // "-h", or empty
  std::string_view placeholder = {};
  ValueKind value = ValueKind::none;
  bool with_dev_name = true;  // olvek-dev refuses the flags that pick the socket
  // The first line the flags block gives it, less a parenthesis that goes on to the next line.
  std::string_view description = {};
};

// The command flag a flag word names ("--limit", or "-n" for dry-run), or null.
const Flag* find_flag(std::string_view word);

// Every command flag, in table order.
std::span<const Flag> command_flags();

// Every global flag, in the order the flags block lists them.
std::span<const GlobalFlag> global_flags();

}  // namespace args

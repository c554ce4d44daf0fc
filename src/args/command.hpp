#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace args {

// The twelve commands, in the order the command list shows them.
enum class Command {
  Status,
  Search,
  Read,
  Pages,
  Links,
  Context,
  Open,
  Append,
  Set,
  Delete,
  Revert,
  Skill,
};

inline constexpr std::size_t command_count = 12;

// The command whose name is exactly `word` (case-sensitive), or none.
std::optional<Command> from_name(std::string_view word);

// The command's name: its word on the command line and its request method.
std::string_view name(Command command);

// The canonical names of the command flags `command` accepts.
std::span<const std::string_view> accepted_flags(Command command);

// Every command name in table order, joined with ", ".
std::string command_list();

}  // namespace args

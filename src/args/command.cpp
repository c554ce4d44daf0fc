#include "args/command.hpp"

#include "args/command_rows.hpp"

namespace args {

const CommandRow& row(Command command) { return command_rows[static_cast<std::size_t>(command)]; }

std::optional<Command> from_name(std::string_view word) {
  for (const CommandRow& r : command_rows) {
    if (r.name == word) return r.command;
  }
  return std::nullopt;
}

std::string_view name(Command command) { return row(command).name; }

std::span<const std::string_view> accepted_flags(Command command) { return row(command).flags; }

std::string command_list() {
  std::string list;
  for (const CommandRow& r : command_rows) {
    if (!list.empty()) list += ", ";
    list += r.name;
  }
  return list;
}

}  // namespace args

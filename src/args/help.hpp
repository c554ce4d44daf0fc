#pragma once

#include <span>
#include <string_view>

#include "args/command.hpp"

namespace args {

// Printed on stderr when no command is given.
std::string_view short_usage();

// The examples, commands, query-operators and flags blocks, an empty line between each two.
std::string_view general_help();

// The command's own text, an empty line, and the flags block.
std::string_view command_help(Command command);

// The parts of the general help that the manual page shows apart, each as the help prints it.
struct HelpParts {
  std::string_view examples;                  // the example lines, without their heading
  std::string_view commands;                  // the command list, without its heading
  std::string_view query_operators;           // the query operators and the paragraph on refs
  std::string_view flag_lines;                // the flags block's flag lines, without its heading
  std::span<const std::string_view> remarks;  // the flags block's other paragraphs, in order
  std::string_view exit_heading;  // the exit-code table's heading, without its line break
  std::string_view exit_codes;    // the exit-code table
};

HelpParts help_parts();

}  // namespace args

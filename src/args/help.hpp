#pragma once

#include <string_view>

#include "args/command.hpp"

namespace args {

// Printed on stderr when no command is given.
std::string_view short_usage();

// The examples, commands, query-operators and flags blocks, an empty line between each two.
std::string_view general_help();

// The command's own text, an empty line, and the flags block.
std::string_view command_help(Command command);

}  // namespace args

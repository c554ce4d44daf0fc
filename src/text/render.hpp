#pragma once

#include <string>
#include <string_view>

#include "args/command.hpp"

namespace text {

// The whole text output of a command's result, given as the exact text the app sent, for a
// person at a terminal. A result that can't be read shows as null would. Never fails.
std::string render(args::Command command, std::string_view result_text);

}  // namespace text

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "args/command.hpp"
#include "text/tape.hpp"

namespace text {

// The whole text output of a command's result, given as the exact text the app sent, for a
// person at a terminal. A result that can't be read shows as null would. Never fails.
std::string render(args::Command command, std::string_view result_text);

// The same for a result already read onto `tape` (none when it can't be read), from a text of
// `text_size` bytes.
std::string render(args::Command command, const std::optional<Tape>& tape, std::size_t text_size);

}  // namespace text

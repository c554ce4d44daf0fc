#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "args/command.hpp"
#include "json/tape.hpp"
#include "text/rendering.hpp"

namespace text {

// The whole text output of a command's result, given as the exact text the app sent, for a
// person at a terminal, with its control characters made visible (text::visible). A result
// that can't be read shows as null would. Never fails.
std::string render(args::Command command, std::string_view result_text);

// The same for a result already read onto `tape` (none when it can't be read), handed to `sink`
// in pieces of whole lines as it is built; the sink is not called when the text is empty.
void render(args::Command command, const std::optional<json::Tape>& tape, const Sink& sink);

}  // namespace text

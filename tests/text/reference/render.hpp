#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "args/command.hpp"

// The renderer as it was before results were read from a tape: it renders the JSON library's
// tree. Kept, with the other files of this folder, as the reference the tape renderer must match.
namespace reference {

// The whole text output of a command's result, for a person at a terminal. Never fails.
std::string render(args::Command command, const nlohmann::json& result);

}  // namespace reference

#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "args/command.hpp"

namespace text {

// The whole text output of a command's result, for a person at a terminal. Never fails.
std::string render(args::Command command, const nlohmann::json& result);

}  // namespace text

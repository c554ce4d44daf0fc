#pragma once

#include <nlohmann/json_fwd.hpp>

#include "args/parse.hpp"

namespace args {

// The params object of the command's request: the positional part and one key per flag given,
// nothing for a flag not given. Members sorted by key. Cannot fail.
nlohmann::json params(const Invocation& invocation);

}  // namespace args

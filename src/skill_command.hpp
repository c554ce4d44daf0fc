#pragma once

#include "args/parse.hpp"
#include "env.hpp"
#include "reporting.hpp"

namespace driver {

// `olvek skill` (print the main skill) and `olvek skill install`. Returns the exit code.
int run_skill(const args::Invocation& invocation, const Env& env, const Reporting& reporting);

}  // namespace driver

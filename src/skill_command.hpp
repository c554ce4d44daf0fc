#pragma once

#include <ostream>

#include "args/parse.hpp"
#include "env.hpp"

// `olvek skill` (print the main skill) and `olvek skill install`. Returns the exit code.
int run_skill(const args::Invocation& invocation, const Env& env, bool json, std::ostream& out,
              std::ostream& err);

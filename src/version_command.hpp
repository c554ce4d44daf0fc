#pragma once

#include <ostream>

#include "args/parse.hpp"
#include "env.hpp"

// --version: the tool's version, and the app's when it answers within 2 seconds. Never fails.
int run_version(const args::GlobalFlags& flags, const Env& env, bool json, std::ostream& out,
                std::ostream& err);

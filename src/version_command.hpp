#pragma once

#include "args/parse.hpp"
#include "env.hpp"
#include "reporting.hpp"

namespace driver {

// --version: the tool's version, and the app's when it answers within 2 seconds. Never fails.
int run_version(const args::GlobalFlags& flags, const Env& env, const Reporting& reporting);

}  // namespace driver

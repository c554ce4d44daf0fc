#pragma once

#include "args/parse.hpp"
#include "env.hpp"
#include "reporting.hpp"

namespace driver {

// One of the app commands (all but skill): locate the socket, read "-" from stdin, greet the
// app, send the request and write its result. Returns the exit code.
int run_app_command(args::Invocation invocation, const args::GlobalFlags& flags, const Env& env,
                    int in, const Reporting& reporting);

}  // namespace driver

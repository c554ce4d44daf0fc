#pragma once

#include "arguments.hpp"
#include "env.hpp"
#include "reporting.hpp"

namespace driver {

// Whether the output of this invocation is JSON (--json, --text, else whether stdout is a
// terminal); fixed before anything can fail.
bool output_is_json(const Arguments& arguments, const Env& env);

// One invocation, from the argument list to the exit code, reported as `reporting` says (its
// format from output_is_json). `in` is the descriptor of standard input. The only place that
// reports failures.
int run(const Arguments& arguments, const Env& env, int in, const Reporting& reporting);

}  // namespace driver

#pragma once

#include <ostream>

#include "arguments.hpp"
#include "env.hpp"

// One invocation, from the argument list to the exit code. `in` is the descriptor of
// standard input. The only place that reports failures.
int run(const Arguments& arguments, const Env& env, int in, std::ostream& out,
        std::ostream& err);

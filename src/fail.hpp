#pragma once

#include "reporting.hpp"
#include "rpc/failure.hpp"

namespace driver {

// Reports a failure: the error document on `out` (JSON format only), then one "olvek: " line
// on `err`. Write errors are ignored. Returns the exit code.
int fail(const rpc::Failure& failure, const Reporting& reporting);

}  // namespace driver

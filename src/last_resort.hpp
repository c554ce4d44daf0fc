#pragma once

#include <exception>

#include "reporting.hpp"
#include "rpc/failure.hpp"

namespace driver {

// The failure for an exception that escaped `run`: internal, "Not enough memory to finish." for
// an allocation failure, "Unexpected failure: {what}." for any other.
rpc::Failure unexpected_failure(std::exception_ptr error);

// Reports `error` through fail in the given format; never throws. Returns the exit code (5).
int report_unexpected(std::exception_ptr error, const Reporting& reporting) noexcept;

// Makes std::terminate (a throw out of a noexcept function, say) report the exception it ends
// like report_unexpected, as `reporting` says, and end the process with exit code 5.
void report_on_terminate(const Reporting& reporting);

}  // namespace driver

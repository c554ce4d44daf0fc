#pragma once

#include <exception>

#include "rpc/failure.hpp"
#include "writer.hpp"

// The failure for an exception that escaped `run`: internal, "Not enough memory to finish." for
// an allocation failure, "Unexpected failure: {what}." for any other.
rpc::Failure unexpected_failure(std::exception_ptr error);

// Reports `error` through fail in the given format; never throws. Returns the exit code (5).
int report_unexpected(std::exception_ptr error, bool json, Writer& out, Writer& err) noexcept;

// Makes std::terminate (a throw out of a noexcept function, say) report the exception it ends
// like report_unexpected, on these writers, and end the process with exit code 5.
void report_on_terminate(bool json, Writer& out, Writer& err);

#include "last_resort.hpp"

#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include "fail.hpp"

namespace driver {
namespace {

std::optional<Reporting> on_terminate;

[[noreturn]] void report_and_end() {
  int code = 5;
  if (on_terminate) code = report_unexpected(std::current_exception(), *on_terminate);
  std::_Exit(code);
}

}  // namespace

rpc::Failure unexpected_failure(std::exception_ptr error) {
  std::string what = "terminate called without an active exception";
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return {"internal", "Not enough memory to finish.", std::nullopt};
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "an exception of unknown type";
  }
  return {"internal", "Unexpected failure: " + what + ".", std::nullopt};
}

int report_unexpected(std::exception_ptr error, const Reporting& reporting) noexcept {
  try {
    return fail(unexpected_failure(error), reporting);
  } catch (...) {
    // Out of memory even for the report: the exit code still tells.
    return 5;
  }
}

void report_on_terminate(const Reporting& reporting) {
  on_terminate.emplace(reporting);
  std::set_terminate(report_and_end);
}

}  // namespace driver

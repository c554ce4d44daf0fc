#pragma once

#include <string_view>

#include "rpc/failure.hpp"

namespace rpc {

// An error met on the connection: a system error number, or, with number 0, one of the two
// errors the session raises itself, described by `text`.
struct [[nodiscard]] IoError {
  int number = 0;
  std::string_view text;
};

inline constexpr IoError short_write{0, "failed to write whole buffer"};
inline constexpr IoError not_utf8{0, "stream did not contain valid UTF-8"};

// The failure for an error met while writing or reading the connection: app_unreachable for a
// reset or broken pipe, timeout for an expired time-out, internal for anything else.
Failure io_failure(IoError error);

// The app_unreachable failure for an app that hung up before it answered.
Failure closed_unanswered();

}  // namespace rpc

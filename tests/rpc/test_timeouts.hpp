#pragma once

#include <chrono>

#include "rpc/session.hpp"

namespace rpc {

// Each read or write bounded short, so a stuck app fails a test soon; the whole session's
// bound far off.
inline constexpr std::chrono::milliseconds short_timeout{200};
inline constexpr Timeouts timeouts{short_timeout, std::chrono::seconds(60)};

}  // namespace rpc

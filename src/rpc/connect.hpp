#pragma once

#include <chrono>
#include <expected>
#include <string>
#include <string_view>

#include "rpc/failure.hpp"
#include "rpc/fd.hpp"

namespace rpc {

// A connected socket: the descriptor to read and its duplicate to write, both closed on exec.
struct Connection {
  Fd reader;
  Fd writer;
};

// Connects to the socket at `path` (any bytes, never empty), its receive and send time-outs set
// first to `each_io` or what remains before `deadline`, whichever is less, so that connecting to
// a stuck app gives up too. Only a listener run by this user or by root is taken. Fails with
// app_unreachable, timeout or internal.
std::expected<Connection, Failure> connect_to(std::string_view path,
                                              std::chrono::nanoseconds each_io,
                                              std::chrono::steady_clock::time_point deadline);

// Sets the time-out `option` (SO_RCVTIMEO or SO_SNDTIMEO) of `socket`; the error number on
// failure.
std::expected<void, int> set_timeout(const Fd& socket, int option,
                                     std::chrono::nanoseconds timeout);

// The app_unreachable failure with `message` and the access hint.
Failure unreachable(std::string message);

// The timeout failure: "Olvek didn't answer in time.", with the busy hint.
Failure timed_out();

// Whether `error` is how an expired time-out shows: EAGAIN or EWOULDBLOCK from a socket whose
// time-out ran out, or ETIMEDOUT.
bool is_timeout(int error);

}  // namespace rpc

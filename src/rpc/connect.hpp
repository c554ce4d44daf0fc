#pragma once

#include <sys/socket.h>

#include <array>
#include <chrono>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "rpc/failure.hpp"
#include "util/fd.hpp"

namespace rpc {

// A connected socket: the descriptor to read and its duplicate to write, both closed on exec.
struct Connection {
  util::Fd reader;
  util::Fd writer;
};

// The pauses before each further try of a connect that the app refused while its queue of
// connections may have been full: a quarter of a second in all.
inline constexpr std::array<std::chrono::milliseconds, 3> refused_pauses{
    std::chrono::milliseconds(25), std::chrono::milliseconds(75), std::chrono::milliseconds(150)};

// The calls connecting makes that tests replace: the connect call itself (as ::connect gives:
// 0, or -1 with errno set) and the pause before another try; and whether a refused connect is
// tried again. It is on macOS only: there a full queue refuses a client at once, where Linux
// makes it wait, so that a refusal always means nobody listens.
struct ConnectCalls {
  std::function<int(int, const sockaddr*, socklen_t)> connect =
      [](int socket, const sockaddr* address, socklen_t length) {
        return ::connect(socket, address, length);
      };
  std::function<void(std::chrono::milliseconds)> pause = [](std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
  };
#ifdef __APPLE__
  bool retry_refused = true;
#else
  bool retry_refused = false;
#endif
};

// Connects to the socket at `path` (any bytes, never empty), its receive and send time-outs set
// first to `each_io` or what remains before `deadline`, whichever is less, so that connecting to
// a stuck app gives up too. A refused connect to a socket is tried again after each of
// refused_pauses, where `calls` says so and `deadline` leaves time. Only a listener run by this
// user or by root is taken. Fails with app_unreachable, timeout or internal.
std::expected<Connection, Failure> connect_to(std::string_view path,
                                              std::chrono::nanoseconds each_io,
                                              std::chrono::steady_clock::time_point deadline,
                                              const ConnectCalls& calls = {});

// Sets the time-out `option` (SO_RCVTIMEO or SO_SNDTIMEO) of `socket`; the error number on
// failure.
[[nodiscard]] std::expected<void, int> set_timeout(const util::Fd& socket, int option,
                                                   std::chrono::nanoseconds timeout);

// The app_unreachable failure with `message` and the access hint.
Failure unreachable(std::string message);

// The timeout failure: "Olvek didn't answer in time.", with the busy hint.
Failure timed_out();

// Whether `error` is how an expired time-out shows: EAGAIN or EWOULDBLOCK from a socket whose
// time-out ran out, or ETIMEDOUT.
bool is_timeout(int error);

}  // namespace rpc

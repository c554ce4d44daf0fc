#include "rpc/connect.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include "rpc/hints.hpp"
#include "rpc/listener_user.hpp"
#include "util/os_error.hpp"
#include "util/utf8.hpp"

namespace rpc {
namespace {

using Clock = std::chrono::steady_clock;

Failure cant_connect(int error) {
  return unreachable("Can't connect to Olvek: " + util::os_error_text(error) + ".");
}

Failure connect_failure(int error, std::string_view path) {
  // A time-out here: the app's queue of connections stayed full for all of it.
  if (is_timeout(error)) return timed_out();
  switch (error) {
    case ENOENT:
    case ECONNREFUSED:
      return unreachable("Olvek isn't answering: it's closed, or command line access is off.");
    case EINVAL:
      return unreachable("The socket path is too long for this system: " + util::utf8_lossy(path));
    default: return cant_connect(error);
  }
}

Failure foreign_listener() {
  return {"app_unreachable", "The socket is served by another user, not by Olvek.",
          "Check --socket and OLVEK_SOCKET: the socket must be Olvek's, run by you."};
}

Failure setup_failure(int error) {
  return {"internal", "Socket setup failed: " + util::os_error_text(error) + ".", std::nullopt};
}

// The address of `path`, or none when it does not fit sun_path with its NUL, or holds a NUL.
std::optional<sockaddr_un> address_of(std::string_view path) {
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

// A stream socket that is closed on exec and reports a broken pipe as an error, not a signal.
std::expected<util::Fd, int> stream_socket() {
#ifdef SOCK_CLOEXEC
  util::Fd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0) return std::unexpected(errno);
#else
  util::Fd socket(::socket(AF_UNIX, SOCK_STREAM, 0));
  if (socket.get() < 0 || ::fcntl(socket.get(), F_SETFD, FD_CLOEXEC) != 0) {
    return std::unexpected(errno);
  }
#endif
#ifdef SO_NOSIGPIPE
  const int on = 1;
  if (::setsockopt(socket.get(), SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on) != 0) {
    return std::unexpected(errno);
  }
#endif
  return socket;
}

// Rounded up, so that a positive time-out never becomes zero, which means no time-out at all.
timeval timeval_of(std::chrono::nanoseconds timeout) {
  const auto micros = std::chrono::ceil<std::chrono::microseconds>(timeout);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(micros);
  timeval value{};
  value.tv_sec = static_cast<decltype(value.tv_sec)>(seconds.count());
  value.tv_usec = static_cast<decltype(value.tv_usec)>((micros - seconds).count());
  return value;
}

// Connects `socket`, bounded by its send time-out (which Linux applies while the app's queue of
// connections is full). A signal's interruption is retried with what remains of the time-out.
std::expected<void, int> connect_within(const util::Fd& socket, const sockaddr_un& address,
                                        std::size_t path_size, std::chrono::nanoseconds timeout,
                                        const ConnectCalls& calls) {
  const auto deadline = Clock::now() + timeout;
  // The family, the path and its NUL: no more, or Linux would read the zeros that follow as
  // part of the name.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path_size + 1);
  bool interrupted = false;
  while (calls.connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    if (errno == EISCONN && interrupted) break;
    if (errno != EINTR) return std::unexpected(errno);
    interrupted = true;
    const auto remaining = deadline - Clock::now();
    if (remaining <= std::chrono::nanoseconds::zero()) return std::unexpected(ETIMEDOUT);
    if (auto set = set_timeout(socket, SO_SNDTIMEO, remaining); !set) return set;
  }
  if (interrupted) return set_timeout(socket, SO_SNDTIMEO, timeout);
  return {};
}

// Whether a connect refused with `error` after `tries` further tries is tried once more: when
// refusals may mean a full queue, the app refused it, the path holds a socket, and the next
// pause still ends before `deadline`.
bool try_again(int error, std::size_t tries, const sockaddr_un& address, Clock::time_point deadline,
               const ConnectCalls& calls) {
  if (!calls.retry_refused || error != ECONNREFUSED || tries == refused_pauses.size()) {
    return false;
  }
  if (Clock::now() + refused_pauses[tries] >= deadline) return false;
  struct stat status{};
  return ::stat(address.sun_path, &status) == 0 && S_ISSOCK(status.st_mode);
}

// The connection on `socket`, once its listener is known to be this user's or root's.
std::expected<Connection, Failure> checked_connection(util::Fd socket) {
  // Anyone may bind a name in a shared folder first: the notes go only to this user's app.
  const auto listener = listener_uid(socket);
  if (!listener) return std::unexpected(setup_failure(listener.error()));
  if (!trusted_listener(*listener, ::geteuid())) return std::unexpected(foreign_listener());
  util::Fd writer(::fcntl(socket.get(), F_DUPFD_CLOEXEC, 0));
  if (writer.get() < 0) return std::unexpected(setup_failure(errno));
  return Connection{std::move(socket), std::move(writer)};
}

}  // namespace

std::expected<Connection, Failure> connect_to(std::string_view path,
                                              std::chrono::nanoseconds each_io,
                                              Clock::time_point deadline,
                                              const ConnectCalls& calls) {
  // On Linux the empty path would name an abstract socket that any local user may bind: it
  // fails as a missing socket file does, and reaches no one.
  if (path.empty()) return std::unexpected(connect_failure(ENOENT, path));
  // Checked before any system call: the same refusal connect itself gives with EINVAL.
  const auto address = address_of(path);
  if (!address) return std::unexpected(connect_failure(EINVAL, path));
  for (std::size_t tries = 0;; ++tries) {
    const auto timeout = std::min<std::chrono::nanoseconds>(each_io, deadline - Clock::now());
    if (timeout <= std::chrono::nanoseconds::zero()) return std::unexpected(timed_out());
    // A new socket for each try: one whose connect failed may not be used again.
    auto socket = stream_socket();
    if (!socket) return std::unexpected(cant_connect(socket.error()));
    for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
      if (auto set = set_timeout(*socket, option, timeout); !set) {
        return std::unexpected(setup_failure(set.error()));
      }
    }
    const auto connected = connect_within(*socket, *address, path.size(), timeout, calls);
    if (connected) return checked_connection(std::move(*socket));
    if (!try_again(connected.error(), tries, *address, deadline, calls)) {
      return std::unexpected(connect_failure(connected.error(), path));
    }
    calls.pause(refused_pauses[tries]);
  }
}

std::expected<void, int> set_timeout(const util::Fd& socket, int option,
                                     std::chrono::nanoseconds timeout) {
  const timeval value = timeval_of(timeout);
  if (::setsockopt(socket.get(), SOL_SOCKET, option, &value, sizeof value) != 0) {
    return std::unexpected(errno);
  }
  return {};
}

Failure unreachable(std::string message) {
  return {"app_unreachable", std::move(message), std::string(access_hint)};
}

Failure timed_out() { return {"timeout", "Olvek didn't answer in time.", std::string(busy_hint)}; }

bool is_timeout(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == ETIMEDOUT; }

}  // namespace rpc

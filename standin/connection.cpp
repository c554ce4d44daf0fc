#include "connection.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>

#include "protocol.hpp"
#include "signals.hpp"

namespace standin {
namespace {

using Clock = std::chrono::steady_clock;

// Waits for `fd`; false when the connection should end. A Stop from the user is passed
// on to the app here, since it may come while a client is being served.
bool await(int fd, short events, Clock::time_point deadline, App& app) {
  while (true) {
    const Wait w = wait_for(fd, events, deadline);
    if (take_stop_request()) app.stop_agent();
    if (w == Wait::ready) return true;
    if (w == Wait::timed_out || quit_requested()) return false;
  }
}

bool send_all(int fd, const std::string& bytes, std::chrono::seconds idle, App& app) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!await(fd, POLLOUT, Clock::now() + idle, app)) return false;
    } else if (!(n < 0 && errno == EINTR)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void serve(Fd client, App& app, std::chrono::seconds idle) {
  std::string buffer;
  std::size_t scanned = 0;
  auto deadline = Clock::now() + idle;
  char chunk[65536];
  while (app.access_on()) {
    const auto end = buffer.find('\n', scanned);
    if (end != std::string::npos) {
      std::string_view line(buffer.data(), end);
      if (line.ends_with('\r')) line.remove_suffix(1);
      const std::string reply = answer_line(app, line);
      buffer.erase(0, end + 1);
      scanned = 0;
      if (!send_all(client.get(), reply, idle, app)) return;
      deadline = Clock::now() + idle;
      continue;
    }
    scanned = buffer.size();
    if (buffer.size() > max_line) {
      send_all(client.get(), error_line(invalid_request("The request line is longer than 16 MiB."), nullptr), idle,
               app);
      return;
    }
    if (!await(client.get(), POLLIN, deadline, app)) return;
    const ssize_t n = ::recv(client.get(), chunk, sizeof chunk, 0);
    if (n == 0) return;  // the client left; a half-sent line has no one to answer
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      return;
    }
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace standin

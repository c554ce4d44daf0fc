#include "output.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "util/os_error.hpp"

namespace driver {

OutputCalls system_output_calls() {
  return {[](int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); },
          [](pollfd& ready) { return ::poll(&ready, 1, -1); },
          [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }};
}

Output::Output(int fd, OutputCalls calls) : m_fd(fd), m_calls(std::move(calls)) {}

Output::~Output() { flush(); }

void Output::write(std::string_view bytes) {
  if (bytes.size() <= buffer_size - m_used) {
    std::ranges::copy(bytes, m_buffer + m_used);
    m_used += bytes.size();
    return;
  }
  // Too large for what is left of the buffer: written straight from the caller's bytes.
  flush();
  write_all(bytes);
}

void Output::flush() {
  write_all({m_buffer, m_used});
  m_used = 0;
}

void Output::write_all(std::string_view bytes) {
  while (!bytes.empty() && !m_dropping) {
    const ssize_t n = m_calls.write(m_fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) errno = EIO;  // no descriptor we write to does this; never spin on it
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      wait_writable();
      continue;
    }
    if (errno != EPIPE) m_error = errno;
    m_dropping = true;
  }
}

// poll can't wait on every descriptor: macOS answers POLLNVAL at once for a device other than a
// terminal, and poll itself may fail. Writing again at once would spin until the device drains,
// so such a descriptor is tried again after a pause; the write then tells what the matter is.
void Output::wait_writable() {
  pollfd ready{m_fd, POLLOUT, 0};
  const int result = m_calls.poll(ready);
  if (result < 0 && errno == EINTR) return;
  const bool writable = result > 0 && (ready.revents & (POLLOUT | POLLERR | POLLNVAL)) == POLLOUT;
  if (!writable) m_calls.pause();
}

rpc::Failure output_failure(int error) {
  return {"internal", "Couldn't write the output: " + util::os_error_text(error) + ".",
          std::nullopt};
}

}  // namespace driver

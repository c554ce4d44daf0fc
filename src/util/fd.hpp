#pragma once

#include <unistd.h>

#include <utility>

namespace util {

// Owns one file descriptor and closes it when destroyed. Movable, not copyable.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : m_fd(fd) {}
  Fd(Fd&& other) noexcept : m_fd(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      close();
      m_fd = other.release();
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { close(); }

  // The descriptor, or -1 when none is owned.
  int get() const { return m_fd; }
  explicit operator bool() const { return m_fd >= 0; }

  // Gives up the descriptor unclosed, leaving none owned.
  int release() { return std::exchange(m_fd, -1); }

 private:
  void close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

  int m_fd = -1;
};

}  // namespace util

#pragma once

namespace standin {

// Owns a file descriptor and closes it when destroyed.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd();
  Fd(Fd&& other) noexcept : m_fd(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return m_fd; }
  explicit operator bool() const { return m_fd >= 0; }
  int release();

 private:
  int m_fd = -1;
};

// Sets O_NONBLOCK and FD_CLOEXEC on `fd`, with fcntl as every system allows; false with
// errno set when either fails.
bool set_nonblocking_cloexec(int fd);

}  // namespace standin

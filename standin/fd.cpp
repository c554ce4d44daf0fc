#include "fd.hpp"

#include <unistd.h>

namespace standin {

Fd::~Fd() {
  if (m_fd >= 0) ::close(m_fd);
}

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = other.release();
  }
  return *this;
}

int Fd::release() {
  const int fd = m_fd;
  m_fd = -1;
  return fd;
}

}  // namespace standin

#include "support/posix.hpp"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace support {
namespace {

int close_on_exec(int fd) {
  if (fd >= 0 && ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

Pipe cloexec_pipe() {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  if (close_on_exec(fds[0]) < 0 || close_on_exec(fds[1]) < 0) throw std::runtime_error("fcntl");
  return {fds[0], fds[1]};
}

OwnedPipe::OwnedPipe() : Pipe(cloexec_pipe()) {}

OwnedPipe::~OwnedPipe() {
  close_read();
  close_write();
}

void OwnedPipe::close_read() {
  if (read >= 0) ::close(read);
  read = -1;
}

void OwnedPipe::close_write() {
  if (write >= 0) ::close(write);
  write = -1;
}

int cloexec_socket() { return close_on_exec(::socket(AF_UNIX, SOCK_STREAM, 0)); }

int cloexec_accept(int listener) { return close_on_exec(::accept(listener, nullptr, nullptr)); }

Pipe raw_pty() {
  const int master = close_on_exec(::posix_openpt(O_RDWR | O_NOCTTY));
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
    throw std::runtime_error("pty");
  const char* name = ::ptsname(master);
  const int slave = name ? close_on_exec(::open(name, O_RDWR | O_NOCTTY)) : -1;
  if (slave < 0) throw std::runtime_error("pty slave");
  termios mode{};
  ::tcgetattr(slave, &mode);
  ::cfmakeraw(&mode);
  ::tcsetattr(slave, TCSANOW, &mode);
  return {master, slave};
}

std::map<int, bool> open_descriptors() {
  std::map<int, bool> open;
  for (int fd = 0; fd < ::getdtablesize(); ++fd) {
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0) open[fd] = (flags & FD_CLOEXEC) != 0;
  }
  return open;
}

ChildTie::ChildTie(pid_t child) {
  const Pipe lifeline = cloexec_pipe();
  m_watcher = ::fork();
  if (m_watcher < 0) throw std::runtime_error("fork");
  if (m_watcher == 0) {
    // Holds nothing of the test's, so no other watcher's lifeline or output stays open.
    for (int fd = 0; fd < ::getdtablesize(); ++fd) {
      if (fd != lifeline.read) ::close(fd);
    }
    char byte;
    while (::read(lifeline.read, &byte, 1) < 0 && errno == EINTR) {
    }
    ::kill(child, SIGTERM);
    ::_exit(0);
  }
  ::close(lifeline.read);
  m_lifeline = lifeline.write;
}

ChildTie::~ChildTie() {
  ::kill(m_watcher, SIGKILL);
  ::waitpid(m_watcher, nullptr, 0);
  ::close(m_lifeline);
}

}  // namespace support

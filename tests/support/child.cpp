#include "support/child.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace support {

ChildEnd run_in_child(const std::function<int(int out)>& body) {
  int pipe[2];
  if (::pipe(pipe) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    ::close(pipe[0]);
    ::_exit(body(pipe[1]));
  }
  ::close(pipe[1]);
  ChildEnd end;
  char chunk[512];
  for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) > 0;) {
    end.output.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(pipe[0]);
  ::waitpid(child, &end.status, 0);
  return end;
}

}  // namespace support

#include "support/launch.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "support/posix.hpp"

namespace support {
namespace {

// Appends what is readable on `fd`, at most `most` bytes; false once it has ended (EOF, or EIO
// on a pty master).
bool drain(int fd, std::string& into, std::size_t most = 65536) {
  char buffer[65536];
  const ssize_t n = ::read(fd, buffer, std::min(most, sizeof buffer));
  if (n > 0) {
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && errno == EINTR;
}

// Begins what a child that couldn't become the program writes on its stderr.
constexpr std::string_view refusal = "launch: ";

// In the forked child, where only async-signal-safe calls are allowed: writes the refusal, what
// failed and errno's number on stderr, and ends the child with `code`.
[[noreturn]] void give_up(std::string_view what, int code) {
  char digits[16];
  char* first = digits + sizeof digits;
  int rest = errno;
  do {
    *--first = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest > 0);
  const std::string_view parts[] = {
      refusal,
      what,
      " (os error ",
      {first, static_cast<std::size_t>(digits + sizeof digits - first)},
      ")\n"};
  for (const std::string_view part : parts) {
    [[maybe_unused]] const ssize_t ignored = ::write(2, part.data(), part.size());
  }
  ::_exit(code);
}

}  // namespace

Result launch(const Launch& job) {
  const Pipe out = job.stdout_terminal ? raw_pty() : cloexec_pipe();
  const Pipe err = cloexec_pipe();
  // Gone before the child starts, so every write to stdout meets a broken pipe.
  if (job.stdout_broken) ::close(out.read);
  if (job.stdout_nonblocking) ::fcntl(out.write, F_SETFL, O_NONBLOCK);
#ifdef F_SETPIPE_SZ
  if (job.stdout_pipe_size) ::fcntl(out.write, F_SETPIPE_SZ, *job.stdout_pipe_size);
#endif
  const int out_mode = job.stdout_read_only ? O_RDONLY : O_WRONLY;
  const int out_file =
      job.stdout_file ? ::open(job.stdout_file->c_str(), out_mode | O_CLOEXEC) : -1;
  if (job.stdout_file && out_file < 0) throw std::runtime_error("open " + *job.stdout_file);
  const Pipe in = job.stdin_terminal ? raw_pty() : cloexec_pipe();

  std::vector<std::string> env_text;
  for (const auto& [key, value] : job.env) env_text.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string argv0 = job.argv0.value_or(job.program);
  std::vector<std::string> words = job.args;
  std::vector<char*> argv{argv0.data()};
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::setsid();
    ::dup2(job.stdin_terminal ? in.write : in.read, 0);
    ::dup2(job.stdout_file ? out_file : out.write, 1);
    ::dup2(err.write, 2);
    ::signal(SIGPIPE, SIG_DFL);
    if (job.memory_limit) {
      // macOS 12 and later refuse a limit below what the process already maps.
      const rlimit limit{*job.memory_limit, *job.memory_limit};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) give_up("setrlimit(RLIMIT_AS) was refused", 126);
    }
    ::execve(job.program.c_str(), argv.data(), envp.data());
    give_up("execve failed", 127);
  }
  ::close(out.write);
  ::close(err.write);
  if (out_file >= 0) ::close(out_file);
  bool out_open = !job.stdout_broken, err_open = true;
  bool out_closed = job.stdout_broken;
  if (job.stdin_terminal) {
    ::close(in.write);  // the pty's slave side; the master stays open, silent, until the end
  } else {
    ::close(in.read);
  }

  Result result;
  std::size_t written = 0;
  int in_fd = job.stdin_terminal ? -1 : in.write;
  if (in_fd >= 0) ::fcntl(in_fd, F_SETFL, O_NONBLOCK);
  if (in_fd >= 0 && job.input.empty()) {
    ::close(in_fd);
    in_fd = -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + job.limit;
  while (out_open || err_open) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {in_fd, POLLOUT, 0}};
    // stderr ends only with the program, so until then stdout waits when it is read after it.
    if (!out_open || (job.stdout_read_after_exit && err_open)) fds[0].fd = -1;
    if (!err_open) fds[1].fd = -1;
    if (::poll(fds, 3, 100) < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) {
      out_open = drain(out.read, result.out, job.stdout_read_size);
      if (out_open && job.stdout_read_limit && result.out.size() >= *job.stdout_read_limit) {
        ::close(out.read);
        out_open = false;
        out_closed = true;
      }
    }
    if (fds[1].revents != 0) err_open = drain(err.read, result.err);
    if (in_fd >= 0 && fds[2].revents != 0) {
      const ssize_t n = ::write(in_fd, job.input.data() + written, job.input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) written = job.input.size();
      if (written == job.input.size()) {
        ::close(in_fd);
        in_fd = -1;
      }
    }
  }
  if (in_fd >= 0) ::close(in_fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!out_closed) ::close(out.read);
  ::close(err.read);
  if (job.stdin_terminal) ::close(in.read);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if ((result.exit_code == 126 || result.exit_code == 127) && result.err.starts_with(refusal)) {
    throw std::runtime_error(result.err);
  }
  return result;
}

}  // namespace support

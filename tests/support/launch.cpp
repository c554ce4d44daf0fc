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
#include <string>
#include <string_view>
#include <vector>

#include "support/posix.hpp"
#include "util/fd.hpp"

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

// The child's three streams, each a pipe or a pseudo-terminal (read: its master, write: its
// slave side), and the file stdout goes to instead, when there is one. The parent keeps its
// ends until the run is over.
struct Streams {
  explicit Streams(const Launch& job);

  OwnedPipe out;
  OwnedPipe err;
  OwnedPipe in;
  util::Fd out_file;
};

Streams::Streams(const Launch& job)
    : out(job.stdout_terminal ? raw_pty() : cloexec_pipe()),
      in(job.stdin_terminal ? raw_pty() : cloexec_pipe()) {
  // Gone before the child starts, so every write to stdout meets a broken pipe.
  if (job.stdout_broken) out.close_read();
  if (job.stdout_nonblocking) ::fcntl(out.write, F_SETFL, O_NONBLOCK);
#ifdef F_SETPIPE_SZ
  if (job.stdout_pipe_size) ::fcntl(out.write, F_SETPIPE_SZ, *job.stdout_pipe_size);
#endif
  if (!job.stdout_file) return;
  const int mode = job.stdout_read_only ? O_RDONLY : O_WRONLY;
  out_file = util::Fd(::open(job.stdout_file->c_str(), mode | O_CLOEXEC));
  if (!out_file) throw std::runtime_error("open " + *job.stdout_file);
}

// The pointers execve takes, ending in a null one, into `texts`, which must outlive them.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the forked child: puts the streams in place and becomes the program.
[[noreturn]] void become_program(const Launch& job, const Streams& streams, char* const* argv,
                                 char* const* envp) {
  ::setsid();
  ::dup2(job.stdin_terminal ? streams.in.write : streams.in.read, 0);
  ::dup2(job.stdout_file ? streams.out_file.get() : streams.out.write, 1);
  ::dup2(streams.err.write, 2);
  ::signal(SIGPIPE, SIG_DFL);
  if (job.memory_limit) {
    // macOS 12 and later refuse a limit below what the process already maps.
    const rlimit limit{*job.memory_limit, *job.memory_limit};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) give_up("setrlimit(RLIMIT_AS) was refused", 126);
  }
  ::execve(job.program.c_str(), argv, envp);
  give_up("execve failed", 127);
}

// In the parent once the child has its ends: closes them, so each stream ends with the child.
// A terminal's master stays open, silent, until the end; a piped stdin is written without
// blocking, and closed at once when there is nothing to write.
void keep_parent_ends(const Launch& job, Streams& streams) {
  streams.out.close_write();
  streams.err.close_write();
  streams.out_file = util::Fd();
  if (job.stdin_terminal) {
    streams.in.close_write();
    return;
  }
  streams.in.close_read();
  ::fcntl(streams.in.write, F_SETFL, O_NONBLOCK);
  if (job.input.empty()) streams.in.close_write();
}

// The parent's side of a run: writes stdin and reads stdout and stderr until both have ended.
class Exchange {
 public:
  Exchange(const Launch& job, Streams& streams)
      : m_job(job), m_streams(streams), m_out_open(!job.stdout_broken) {}

  bool done() const { return !m_out_open && !m_err_open; }
  Result& result() { return m_result; }

  // Waits up to 100 ms for a stream, then moves what it can; false when poll failed.
  bool step() {
    pollfd fds[3] = {{m_streams.out.read, POLLIN, 0},
                     {m_streams.err.read, POLLIN, 0},
                     {m_streams.in.write, POLLOUT, 0}};
    // stderr ends only with the program, so until then stdout waits when it is read after it.
    if (!m_out_open || (m_job.stdout_read_after_exit && m_err_open)) fds[0].fd = -1;
    if (!m_err_open) fds[1].fd = -1;
    if (::poll(fds, 3, 100) < 0 && errno != EINTR) return false;
    if (fds[0].revents != 0) read_out();
    if (fds[1].revents != 0) m_err_open = drain(m_streams.err.read, m_result.err);
    if (fds[2].revents != 0) write_in();
    return true;
  }

 private:
  // The reader goes once it has stdout_read_limit bytes, closing its end.
  void read_out() {
    m_out_open = drain(m_streams.out.read, m_result.out, m_job.stdout_read_size);
    if (m_out_open && m_job.stdout_read_limit && m_result.out.size() >= *m_job.stdout_read_limit) {
      m_streams.out.close_read();
      m_out_open = false;
    }
  }

  // A write that fails for good ends the input as a whole one does.
  void write_in() {
    const std::string& input = m_job.input;
    const ssize_t n =
        ::write(m_streams.in.write, input.data() + m_written, input.size() - m_written);
    if (n > 0) m_written += static_cast<std::size_t>(n);
    if (n < 0 && errno != EAGAIN && errno != EINTR) m_written = input.size();
    if (m_written == input.size()) m_streams.in.close_write();
  }

  const Launch& m_job;
  Streams& m_streams;
  Result m_result;
  std::size_t m_written = 0;
  bool m_out_open;
  bool m_err_open = true;
};

// The exit code of the ended `pid`: 128 + the signal when one killed it.
int wait_for(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

Result launch(const Launch& job) {
  Streams streams(job);
  // Made before the fork: the child may only make async-signal-safe calls.
  std::vector<std::string> words{job.argv0.value_or(job.program)};
  words.insert(words.end(), job.args.begin(), job.args.end());
  std::vector<std::string> env;
  for (const auto& [key, value] : job.env) env.push_back(key + "=" + value);
  const std::vector<char*> argv = c_strings(words);
  const std::vector<char*> envp = c_strings(env);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) become_program(job, streams, argv.data(), envp.data());
  keep_parent_ends(job, streams);
  Exchange exchange(job, streams);
  const auto deadline = std::chrono::steady_clock::now() + job.limit;
  while (!exchange.done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      break;
    }
    if (!exchange.step()) break;
  }
  streams.in.close_write();
  Result result = std::move(exchange.result());
  result.exit_code = wait_for(pid);
  if ((result.exit_code == 126 || result.exit_code == 127) && result.err.starts_with(refusal)) {
    throw std::runtime_error(result.err);
  }
  return result;
}

}  // namespace support

#include "standin_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

#include "support/launch.hpp"
#include "support/posix.hpp"

namespace standin_test {
namespace {

std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> out;
  for (auto& w : words) out.push_back(w.data());
  out.push_back(nullptr);
  return out;
}

bool accepts(const std::filesystem::path& socket) {
  const int fd = support::cloexec_socket();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

StandIn::StandIn(std::vector<std::string> extra_args, std::optional<std::filesystem::path> socket,
                 Notes notes, std::vector<std::string> extra_env)
    : m_socket(socket.value_or(m_dir.path() / "cli.sock")), m_notes(m_dir.path() / "notes.json") {
  std::filesystem::copy_file(notes.file, m_notes);
  std::vector<std::string> args = {STANDIN_BINARY, "--notes", m_notes.string(), "--socket",
                                   m_socket.string()};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  std::vector<std::string> env = {"OLVEK_STANDIN_TODAY=" + notes.today, "TZ=Europe/Berlin"};
  env.insert(env.end(), extra_env.begin(), extra_env.end());
  auto argv = pointers(args);
  auto envp = pointers(env);
  m_pid = ::fork();
  if (m_pid < 0) throw std::runtime_error("fork");
  if (m_pid == 0) {
    // Keeps its output off the test's streams, which a runner would otherwise wait on.
    const int log =
        ::open((m_dir.path() / "standin.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // Ends with the test even if the test crashes.
  m_tie = std::make_unique<support::ChildTie>(m_pid);
  // Checked often, since a stand-in listens within milliseconds; given up after 10 seconds.
  for (int i = 0; i < 2000; ++i) {
    if (accepts(m_socket)) return;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      throw std::runtime_error("olvek-standin ended at start");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  throw std::runtime_error("olvek-standin didn't listen");
}

StandIn::~StandIn() {
  if (m_pid > 0) stop();
}

int StandIn::stop() {
  m_tie.reset();
  ::kill(m_pid, SIGTERM);
  int status = 0;
  ::waitpid(m_pid, &status, 0);
  m_pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Ended run_standin(const std::vector<std::string>& args, std::chrono::seconds limit) {
  support::Launch job;
  job.program = STANDIN_BINARY;
  job.args = args;
  job.env = {{"OLVEK_STANDIN_TODAY", test_today}};
  job.limit = limit;
  const support::Result result = support::launch(job);
  return {result.exit_code, result.err};
}

}  // namespace standin_test

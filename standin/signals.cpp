#include "signals.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "nonblocking.hpp"

namespace standin {
namespace {

volatile std::sig_atomic_t g_quit = 0;
volatile std::sig_atomic_t g_stop = 0;
int g_pipe[2] = {-1, -1};

void wake() {
  const int saved = errno;
  const char byte = 's';
  [[maybe_unused]] const ssize_t ignored = ::write(g_pipe[1], &byte, 1);
  errno = saved;
}

void on_quit(int) {
  g_quit = 1;
  wake();
}

void on_stop(int) {
  g_stop = 1;
  wake();
}

void handle(int signal_number, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

std::expected<void, std::string> install_signals() {
  // Both ends non-blocking: a handler never waits on a full pipe, draining never blocks.
  if (::pipe(g_pipe) != 0 || !set_nonblocking_cloexec(g_pipe[0]) ||
      !set_nonblocking_cloexec(g_pipe[1]))
    return std::unexpected("can't make a pipe for signals: " + std::string(std::strerror(errno)));
  std::signal(SIGPIPE, SIG_IGN);
  handle(SIGINT, on_quit);
  handle(SIGTERM, on_quit);
  handle(SIGUSR1, on_stop);
  return {};
}

int signal_fd() { return g_pipe[0]; }

void drain_signals() {
  char bytes[64];
  while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

bool quit_requested() { return g_quit != 0; }

bool take_stop_request() {
  const bool stop = g_stop != 0;
  g_stop = 0;
  return stop;
}

}  // namespace standin

#include "signals.hpp"

#include <poll.h>
#include <signal.h>

#include <csignal>

namespace standin {
namespace {

volatile std::sig_atomic_t g_quit = 0;
volatile std::sig_atomic_t g_stop = 0;
sigset_t g_waiting_mask;

void on_quit(int) { g_quit = 1; }
void on_stop(int) { g_stop = 1; }

void handle(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_signals() {
  std::signal(SIGPIPE, SIG_IGN);
  handle(SIGINT, on_quit);
  handle(SIGTERM, on_quit);
  handle(SIGUSR1, on_stop);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGUSR1);
  ::sigprocmask(SIG_BLOCK, &blocked, &g_waiting_mask);
  sigdelset(&g_waiting_mask, SIGINT);
  sigdelset(&g_waiting_mask, SIGTERM);
  sigdelset(&g_waiting_mask, SIGUSR1);
}

Wait wait_for(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  if (g_quit || g_stop) return Wait::interrupted;
  pollfd watched{fd, events, 0};
  timespec limit{};
  timespec* timeout = nullptr;
  if (deadline != std::chrono::steady_clock::time_point::max()) {
    const auto left = std::max(deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration{});
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    limit.tv_sec = static_cast<time_t>(ns / 1000000000);
    limit.tv_nsec = static_cast<long>(ns % 1000000000);
    timeout = &limit;
  }
  const int n = ::ppoll(&watched, 1, timeout, &g_waiting_mask);
  if (n < 0) return Wait::interrupted;
  return n == 0 ? Wait::timed_out : Wait::ready;
}

bool quit_requested() { return g_quit != 0; }

bool take_stop_request() {
  const bool stop = g_stop != 0;
  g_stop = 0;
  return stop;
}

}  // namespace standin

#include "files/signal_cleanup.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace files {
namespace {

// Every signal whose default action ends the process that a person (Ctrl-C, Ctrl-\, kill), a
// closed terminal, a timer or a limit (ulimit -f, -t's virtual and profiling clocks) sends. The
// ones a fault raises (SIGSEGV, SIGBUS) mean the handler's own state can't be trusted.
constexpr auto cleaned_up = std::to_array<int>(
    {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ, SIGVTALRM, SIGPROF});
// The actions put back are kept per signal, in an array of the header's size.
static_assert(cleaned_up.size() == SignalCleanup::signal_count);

// The cleanup made last, whose outer ones follow from it; changed only while the signals are
// held, so the handler never sees it half-way.
SignalCleanup* innermost = nullptr;

sigset_t cleaned_up_set() {
  sigset_t set;
  // Unqualified: macOS defines the sigset calls as macros.
  sigemptyset(&set);
  for (const int signal : cleaned_up) sigaddset(&set, signal);
  return set;
}

bool ignored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

SignalCleanup::Held::Held() {
  const sigset_t set = cleaned_up_set();
  ::pthread_sigmask(SIG_BLOCK, &set, &m_before);
}

SignalCleanup::Held::~Held() { ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }

SignalCleanup::SignalCleanup() {
  {
    const Held held;
    m_outer = innermost;
    innermost = this;
  }
  struct sigaction action{};
  action.sa_handler = remove_and_end;
  // One handler at a time: a second signal waits until the first has ended the process.
  action.sa_mask = cleaned_up_set();
  for (std::size_t i = 0; i < cleaned_up.size(); ++i) {
    ::sigaction(cleaned_up[i], nullptr, &m_before[i]);
    if (ignored(m_before[i])) continue;
    m_set[i] = ::sigaction(cleaned_up[i], &action, nullptr) == 0;
  }
}

SignalCleanup::~SignalCleanup() {
  for (std::size_t i = 0; i < cleaned_up.size(); ++i) {
    if (m_set[i]) ::sigaction(cleaned_up[i], &m_before[i], nullptr);
  }
  const Held held;
  innermost = m_outer;
}

void SignalCleanup::watch(int folder, const std::string& name) {
  m_watching = 0;
  if (name.size() >= m_name.size()) return;  // no file system here holds such a name
  m_folder = folder;
  std::memcpy(m_name.data(), name.c_str(), name.size() + 1);
  m_watching = 1;
}

void SignalCleanup::forget() { m_watching = 0; }

void SignalCleanup::remove_and_end(int signal) {
  // Only calls that are safe in a signal handler, and no allocation.
  for (const SignalCleanup* at = innermost; at != nullptr; at = at->m_outer) {
    if (at->m_watching != 0) ::unlinkat(at->m_folder, at->m_name.data(), 0);
  }
  struct sigaction fallback{};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  // Held back until this handler returns; then the default action ends the process.
  ::raise(signal);
}

}  // namespace files

#pragma once

#include <signal.h>

#include <array>
#include <cstddef>
#include <string>

namespace files {

// While it lives, the signals that end a process by default and come from outside it (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ, SIGVTALRM, SIGPROF) first
// remove the temporary file it watches and then end the process by their default action, as
// they would have: the destructor that
// removes the file otherwise never runs then. A signal ignored when it is made stays ignored
// (nohup, a background job), and the actions it found are put back when it ends. Made while
// another lives, on the same thread, it takes over until it ends; a signal then removes the
// files of both.
class SignalCleanup {
 public:
  static constexpr std::size_t signal_count = 10;

  // The signals held back for as long as it lives, so that none falls between creating
  // a file and watching it.
  class Held {
   public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    sigset_t m_before;
  };

  SignalCleanup();
  ~SignalCleanup();
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

  // Watches the file `name` in the open folder `folder`, in place of any file watched before.
  // Call it while the signals are held: the handler reads the name.
  void watch(int folder, const std::string& name);
  // Watches nothing: the file was put in place or removed.
  void forget();

 private:
  static void remove_and_end(int signal);

  // A file name's longest on Linux and macOS, and its NUL: the name is kept here, ready for the
  // handler, which can't allocate.
  static constexpr std::size_t name_room = 256;

  volatile sig_atomic_t m_watching = 0;
  int m_folder = -1;
  std::array<char, name_room> m_name{};
  SignalCleanup* m_outer = nullptr;
  std::array<struct sigaction, signal_count> m_before{};
  std::array<bool, signal_count> m_set{};
};

}  // namespace files

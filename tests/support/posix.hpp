#pragma once

#include <sys/types.h>

#include <map>

namespace support {

// The descriptors and processes the tests need, made with calls Linux and macOS share:
// close-on-exec is set with fcntl right after creation, since only Linux can ask for it
// at creation, and the tests run no other thread that could exec in between.

struct Pipe {
  int read = -1;
  int write = -1;
};

// A pipe, both ends closed on exec. Throws std::runtime_error.
Pipe cloexec_pipe();

// A pipe as cloexec_pipe() makes it, whose ends still open close when it goes, so a test that
// fails half-way leaks none. Throws std::runtime_error.
struct OwnedPipe : Pipe {
  OwnedPipe();
  // Takes the ends of `ends` (a pty's, say) as its own.
  explicit OwnedPipe(Pipe ends) : Pipe(ends) {}
  ~OwnedPipe();
  OwnedPipe(const OwnedPipe&) = delete;
  OwnedPipe& operator=(const OwnedPipe&) = delete;

  // Closes one end early: the write end, so the reader meets the end; the read end, so a
  // writer has no reader.
  void close_read();
  void close_write();
};

// A Unix-domain stream socket closed on exec; -1 with errno on failure.
int cloexec_socket();

// The next connection on `listener`, closed on exec; -1 with errno on failure.
int cloexec_accept(int listener);

// A pseudo-terminal that passes bytes unchanged (no "\r\n" for "\n"): read is its master,
// write its slave side, both closed on exec. Throws std::runtime_error.
Pipe raw_pty();

// Every descriptor this process has open, each with whether it is closed on exec.
std::map<int, bool> open_descriptors();

// Ends `child` with SIGTERM once this process ends, however it ends: a watcher process
// waits on a pipe only this process writes to. Releasing the tie (destroying it) stops the
// watcher and leaves the child alone. Throws std::runtime_error.
class ChildTie {
 public:
  explicit ChildTie(pid_t child);
  ~ChildTie();
  ChildTie(const ChildTie&) = delete;
  ChildTie& operator=(const ChildTie&) = delete;

 private:
  pid_t m_watcher = -1;
  int m_lifeline = -1;
};

}  // namespace support

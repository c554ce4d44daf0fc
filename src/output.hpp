#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string_view>

#include "rpc/failure.hpp"
#include "writer.hpp"

namespace driver {

// The calls an Output makes on its descriptor, apart from it so that a test can play a
// descriptor that poll can't wait on.
struct OutputCalls {
  std::function<ssize_t(int fd, const char* bytes, std::size_t size)> write;
  // Waits until `ready.fd` takes more, as poll(&ready, 1, -1) does.
  std::function<int(pollfd& ready)> poll;
  // Between two tries where poll couldn't wait.
  std::function<void()> pause;
};

// write, poll, and a pause of a millisecond.
OutputCalls system_output_calls();

// A buffered writer to a descriptor, every byte: a write that would block (a parent may leave
// the descriptor non-blocking) waits until the descriptor takes more, or, where poll can't wait
// on it, tries again after a pause. A broken pipe drops the rest silently; any other error
// drops the rest and is kept for error(). Flushes on destruction.
class Output final : public Writer {
 public:
  // Gathers the small writes of one report (a document and its line feed, the end of a
  // rendering); a write that doesn't fit goes out straight from the caller's bytes, as each
  // piece of a long rendering does. Small, so the two on main's stack touch few pages at start.
  static constexpr std::size_t buffer_size = 4096;

  explicit Output(int fd, OutputCalls calls = system_output_calls());
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() override;

  void write(std::string_view bytes) override;
  void flush() override;

  // The error number of the first failed write other than a broken pipe; 0 when none failed.
  int error() const { return m_error; }
  int fd() const override { return m_fd; }

 private:
  void write_all(std::string_view bytes);
  void wait_writable();

  int m_fd;
  OutputCalls m_calls;
  bool m_dropping = false;  // after any failed write: the reader is gone or the device is full
  int m_error = 0;
  std::size_t m_used = 0;  // bytes held in m_buffer
  char m_buffer[buffer_size];
};

// The failure of a run whose output could not be written: internal, "Couldn't write the output:
// {error}.".
rpc::Failure output_failure(int error);

}  // namespace driver

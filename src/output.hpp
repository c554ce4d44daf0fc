#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <streambuf>
#include <string_view>

#include "rpc/failure.hpp"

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

// A stream buffer that writes to a descriptor, every byte: a write that would block (a parent
// may leave the descriptor non-blocking) waits until the descriptor takes more, or, where poll
// can't wait on it, tries again after a pause. A broken pipe drops the rest silently; any other
// error drops the rest and is kept for error().
class Output : public std::streambuf {
 public:
  explicit Output(int fd, OutputCalls calls = system_output_calls());
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() override;

  // The error number of the first failed write other than a broken pipe; 0 when none failed.
  int error() const { return m_error; }
  // The descriptor written to.
  int fd() const { return m_fd; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize count) override;
  int sync() override;

 private:
  void write_all(std::string_view bytes);
  void wait_writable();
  void flush_buffer();

  static constexpr std::size_t buffer_size = 65536;

  int m_fd;
  OutputCalls m_calls;
  bool m_dropping = false;  // after any failed write: the reader is gone or the device is full
  int m_error = 0;
  char m_buffer[buffer_size];
};

// The failure of a run whose output could not be written: internal, "Couldn't write the output:
// {error}.".
rpc::Failure output_failure(int error);

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "rpc/failure.hpp"
#include "rpc/io_error.hpp"
#include "rpc/read_store.hpp"
#include "rpc/reply_line.hpp"
#include "rpc/wire.hpp"
#include "util/fd.hpp"
#include "util/size_limit.hpp"

namespace rpc {

// How long a session waits: each single read or write, and connecting, at most `each_io`, and
// everything from connecting to the last reply at most `whole`. Both positive.
struct Timeouts {
  std::chrono::nanoseconds each_io;
  std::chrono::nanoseconds whole;
};

// The one connection to the app. Owns a reader and a writer descriptor of the same socket and
// closes both when destroyed. Movable, not copyable.
class Session {
 public:
  // Connects to the socket at `path` (any bytes), within `timeouts`, to a listener run by this
  // user or by root. Fails with app_unreachable, timeout or internal.
  static std::expected<Session, Failure> connect(std::string_view path, Timeouts timeouts);

  // Greets the app (the first request) and checks that it speaks our protocol, reading the
  // answer where it lies in the store the next reply goes to. Fails with protocol_mismatch or
  // any failure of `request`.
  [[nodiscard]] std::expected<Hello, Failure> hello();

  // Sends `request` with the next id and gives the exact text of the reply's result, inside the
  // store the reply was read into. Given `tape`, the tape of the reply line, put down by the same
  // pass that checks it, is put there when the result nests no deeper than json::max_depth. When
  // the app hangs up while the request is being sent, an answer it sent first still counts. Fails
  // with app_unreachable, timeout, internal (also for a reply line over util::max_message_size)
  // or the app's own code.
  [[nodiscard]] std::expected<ResultText, Failure> request(Request& request,
                                                           std::optional<LineTape>* tape = nullptr);

  // The same for the request of `method` with `params`, encoded first; fails with usage too.
  [[nodiscard]] std::expected<ResultText, Failure> request(
      std::string_view method, std::initializer_list<util::Member> params,
      std::optional<LineTape>* tape = nullptr);

 private:
  using Clock = std::chrono::steady_clock;

  Session(util::Fd reader, util::Fd writer, std::chrono::nanoseconds each_io,
          Clock::time_point deadline);
  // Where the result of a reply line at the front of the store lies, and the line's length.
  struct Reply {
    ResultSpan result;
    std::size_t line_size;
  };

  // Sends `request` with the next id and checks its reply line, left at the front of the store;
  // a refused line is dropped. Fails as `request`.
  std::expected<Reply, Failure> exchange(Request& request, std::optional<LineTape>* tape);
  [[nodiscard]] std::expected<void, IoError> write_all(std::string_view bytes);
  // The length of the reply line at the front of the store, its line feed included; 0 when the
  // stream ended before any byte. With `reset_ends`, a reset after some bytes ends the line.
  std::expected<std::size_t, Failure> read_line(bool reset_ends);
  // Sends `line` and reads the reply line, which a refused send may still have.
  std::expected<std::size_t, Failure> send_and_read(std::string_view line);
  // Reads more into the store; false at the end of the stream.
  std::expected<bool, IoError> fill();
  // Narrows the socket's time-out for `option` to what remains of the session's deadline, when
  // that is less than a single read's or write's.
  [[nodiscard]] std::expected<void, IoError> apply_deadline(int option);
  // The reply after the app closed its end while the request was being sent, if it answered.
  std::expected<std::size_t, Failure> answer_before_close(IoError send_error);
  // Hands out the result [offset, offset + size) with the store of `line_size` bytes of reply
  // line; the bytes after the line stay for the next reply.
  ResultText take_result(std::size_t offset, std::size_t size, std::size_t line_size);

  std::uint64_t m_next_id = 1;
  std::chrono::nanoseconds m_each_io;
  Clock::time_point m_deadline;
  // Declared so that destruction frees the store, then closes the reader, then the writer.
  util::Fd m_writer;
  util::Fd m_reader;
  ReadStore m_store;          // the reply being read, from its front, and what followed it
  std::size_t m_scanned = 0;  // bytes of the store already searched for a line feed
};

}  // namespace rpc

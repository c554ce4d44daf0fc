#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "rpc/failure.hpp"
#include "rpc/fd.hpp"

namespace rpc {

// What the app says of itself in its answer to the greeting.
struct Hello {
  std::string app_version;
  std::uint64_t protocol = 0;
};

// An error met on the connection: a system error number, or, with number 0, one of the two
// errors the session raises itself, described by `text`.
struct IoError {
  int number = 0;
  std::string_view text;
};

inline constexpr IoError short_write{0, "failed to write whole buffer"};
inline constexpr IoError not_utf8{0, "stream did not contain valid UTF-8"};

// The one connection to the app. Owns a reader and a writer descriptor of the same socket and
// closes both when destroyed. Movable, not copyable.
class Session {
 public:
  // Connects to the socket at `path` (any bytes); every later single read or write gives up
  // after `timeout`, which must be positive. Fails with app_unreachable or internal.
  static std::expected<Session, Failure> connect(std::string_view path,
                                                 std::chrono::nanoseconds timeout);

  // Greets the app (the first request) and checks that it speaks our protocol. Fails with
  // protocol_mismatch or any failure of `request`.
  std::expected<Hello, Failure> hello();

  // Sends one request with the next id and gives the exact text of the reply's result. Fails
  // with app_unreachable, timeout, internal or the app's own code.
  std::expected<std::string, Failure> request(std::string_view method,
                                              const nlohmann::json& params);

 private:
  Session(Fd reader, Fd writer);
  std::expected<void, IoError> write_all(std::string_view bytes);
  // One reply line, its line feed included; empty when the stream ended before any byte.
  std::expected<std::string, IoError> read_line();
  // Refills the read buffer; false at the end of the stream.
  std::expected<bool, IoError> fill();

  static constexpr std::size_t buffer_size = 8192;

  std::uint64_t m_next_id = 1;
  // Declared so that destruction frees the buffer, then closes the reader, then the writer.
  Fd m_writer;
  Fd m_reader;
  std::unique_ptr<char[]> m_buffer;
  std::size_t m_begin = 0;  // unread bytes are [m_begin, m_end) of m_buffer
  std::size_t m_end = 0;
};

// The failure for an error met while writing or reading the connection: app_unreachable for a
// reset or broken pipe, timeout for an expired time-out, internal for anything else.
Failure io_failure(IoError error);

// The protocol_mismatch failure; `app_protocol` is absent when the app named none.
Failure mismatch(std::optional<std::uint64_t> app_protocol);

}  // namespace rpc

#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "rpc/failure.hpp"

namespace rpc {

// What the app says of itself in its answer to the greeting.
struct Hello {
  std::string app_version;
  std::uint64_t protocol = 0;
};

// The one connection to the app. Owns a reader and a writer descriptor of the same socket and
// closes both when destroyed. Not copyable.
class Session {
 public:
  // Connects to the socket at `path`; every later single read or write gives up after `timeout`.
  // Fails with app_unreachable or internal.
  static std::expected<Session, Failure> connect(std::string_view path,
                                                 std::chrono::nanoseconds timeout);

  // Greets the app (request 1) and checks that it speaks our protocol.
  std::expected<Hello, Failure> hello();

  // Sends one request and gives the exact text of the reply's result.
  std::expected<std::string, Failure> request(std::string_view method,
                                              const nlohmann::json& params);
  // (members and the rest of the interface are the session's own)
};

// The failure for an error met while writing or reading the connection.
Failure io_failure(int error);

// The protocol_mismatch failure; `app_protocol` is absent when the app named none.
Failure mismatch(std::optional<std::uint64_t> app_protocol);

}  // namespace rpc

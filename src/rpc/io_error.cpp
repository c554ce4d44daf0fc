#include "rpc/io_error.hpp"

#include <cerrno>
#include <optional>
#include <string>

#include "rpc/connect.hpp"
#include "util/os_error.hpp"

namespace rpc {

Failure io_failure(IoError error) {
  if (error.number == ECONNRESET || error.number == EPIPE) return closed_unanswered();
  if (is_timeout(error.number)) return timed_out();
  const std::string text =
      error.number != 0 ? util::os_error_text(error.number) : std::string(error.text);
  return {"internal", "Socket error: " + text + ".", std::nullopt};
}

Failure closed_unanswered() {
  return unreachable("Olvek closed the connection without answering.");
}

}  // namespace rpc

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rpc {

// The one error record: every operation below `run` gives its result or one of these.
// Callers branch on `code` (and the exit code it maps to), never on `message`. A failure made
// and dropped is an error nobody hears of, hence [[nodiscard]] on the type.
struct [[nodiscard]] Failure {
  std::string code;
  std::string message;
  std::optional<std::string> hint;
};

// The process exit code for an error code: 1 to 6; 5 for any code the tool does not know.
int exit_code(std::string_view code);

}  // namespace rpc

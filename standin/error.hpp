#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// A refused request: the JSON-RPC number, the message, and the app's own code and hint
// that travel in the error object's `data`.
struct [[nodiscard]] Error {
  int number = 0;
  std::string message;
  std::string code;  // empty: no data.code
  std::optional<std::string> hint;
  std::optional<int> app_protocol;
};

// The error member of a reply for `error`.
nlohmann::json error_object(const Error& error);

// Malformed requests, by their JSON-RPC numbers.
Error parse_error(std::string message);
Error invalid_request(std::string message);
Error method_not_found(std::string_view method);
Error invalid_params(std::string message);
Error bad_cursor(std::string_view cursor);

// A usage error for a session id that no session has.
Error unknown_session(std::string_view id);

// One of the bullets or pages a short ref could mean: its ref, and its text as results show
// it (a page's title).
struct Meaning {
  std::string ref;
  std::string text;
};

// What the agent asked to do to a bullet that isn't its own.
enum class Refused { change, deletion, revert };

// The app's refusals, each with the code the tool branches on.
Error no_page_titled(std::string_view title);
Error no_journal_page(std::string_view date);
Error not_a_page(std::string_view target);
Error block_not_found(std::string message);
Error ambiguous_ref(std::string_view target, const std::vector<Meaning>& candidates);
Error not_agent_block(std::string_view ref, Refused what);
Error changed_since_read(std::string_view ref, std::string_view updated_at);
Error stopped_by_user();
Error index_missing();
Error internal(std::string message);
Error overloaded();
Error protocol_mismatch(int app_protocol);

}  // namespace standin

#include "error.hpp"

#include <nlohmann/json.hpp>

namespace standin {
namespace {

// JSON-RPC leaves -32000 to -32099 to the server for its own errors.
constexpr int app_error = -32000;

Error app(std::string code, std::string message, std::optional<std::string> hint) {
  return {app_error, std::move(message), std::move(code), std::move(hint), std::nullopt};
}

}  // namespace

nlohmann::json error_object(const Error& error) {
  nlohmann::json object = {{"code", error.number}, {"message", error.message}};
  nlohmann::json data = nlohmann::json::object();
  if (!error.code.empty()) data["code"] = error.code;
  if (error.hint) data["hint"] = *error.hint;
  if (error.app_protocol) data["appProtocol"] = *error.app_protocol;
  if (!data.empty()) object["data"] = std::move(data);
  return object;
}

Error parse_error(std::string message) {
  return {-32700, std::move(message), "", std::nullopt, std::nullopt};
}

Error invalid_request(std::string message) {
  return {-32600, std::move(message), "", std::nullopt, std::nullopt};
}

Error method_not_found(std::string_view method) {
  return {-32601, "There is no method \"" + std::string(method) + "\".", "", "Run: olvek --help",
          std::nullopt};
}

Error invalid_params(std::string message) {
  return {-32602, std::move(message), "usage", "Run: olvek --help", std::nullopt};
}

Error bad_cursor(std::string_view cursor) {
  return {-32602, "The cursor \"" + std::string(cursor) + "\" isn't one this Olvek gave out.",
          "usage", "Pass the `next` of the previous reply as --cursor, with the same command.",
          std::nullopt};
}

Error page_not_found(std::string message) {
  return app("page_not_found", std::move(message), "Run: olvek pages");
}

Error block_not_found(std::string message) {
  return app("block_not_found", std::move(message), "Run: olvek search <words> to find its ref.");
}

Error ambiguous_ref(std::string_view target, std::size_t matches) {
  return app("ambiguous_ref",
             "The ref " + std::string(target) + " matches " + std::to_string(matches) + " ids.",
             "Pass more characters of the id (--ids shows whole ids).");
}

Error not_agent_block(std::string_view ref) {
  return app(
      "not_agent_block", "Bullet " + std::string(ref) + " is the user's, not yours.",
      "Only bullets you wrote and the user hasn't edited can be changed; add a bullet instead.");
}

Error changed_since_read(std::string_view ref, std::string_view updated_at) {
  return app("changed_since_read",
             "Bullet " + std::string(ref) + " changed since you read it (now updated " +
                 std::string(updated_at) + ").",
             "Run: olvek read " + std::string(ref));
}

Error stopped_by_user() {
  return app("stopped_by_user", "The user stopped the agent and switched command line access off.",
             "Don't retry; tell the user.");
}

Error index_missing() {
  return app("index_missing", "Olvek's search index isn't built yet.",
             "Tell the user to let Olvek finish indexing, then try again.");
}

Error internal(std::string message) {
  return {-32603, std::move(message), "internal", std::nullopt, std::nullopt};
}

// Clients together sent more unfinished lines than the stand-in holds: one of them is dropped.
Error overloaded() {
  return {-32603,
          "The stand-in is receiving too much at once; this request, the largest, was dropped.",
          "internal", "Try again in a moment.", std::nullopt};
}

Error protocol_mismatch(int app_protocol) {
  return {-32600, "This Olvek speaks protocol " + std::to_string(app_protocol) + ".",
          "protocol_mismatch", "Use the olvek that came with this Olvek.", app_protocol};
}

}  // namespace standin

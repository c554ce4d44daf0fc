#include "error.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace standin {
namespace {

// JSON-RPC leaves -32000 to -32099 to the server for its own errors.
constexpr int app_error = -32000;

// An ambiguous ref names this many of the bullets it could mean, each by the start of its
// text: enough to tell them apart without a reply of its own.
constexpr std::size_t max_candidates_named = 5;
constexpr std::size_t text_start_chars = 40;

// The first line of a text, cut after text_start_chars characters.
std::string text_start(std::string_view text) {
  const std::string_view line = text.substr(0, text.find('\n'));
  std::size_t chars = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
    if (chars++ == text_start_chars) return std::string(line.substr(0, i)) + "…";
  }
  return std::string(line) + (line.size() < text.size() ? "…" : "");
}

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

Error unknown_session(std::string_view id) {
  return {-32602, "There is no session " + std::string(id) + ".", "usage",
          "Session ids come as `session` in each write reply. Run: olvek revert -n (its `session` "
          "is the latest one)",
          std::nullopt};
}

Error no_page_titled(std::string_view title) {
  return app("page_not_found", "No page is titled \"" + std::string(title) + "\".",
             "Run: olvek search \"@pages <words>\" to find the title.");
}

// A day gets its journal page with its first note, so a date without one is an answer.
Error no_journal_page(std::string_view date) {
  return app("page_not_found", "There is no journal page for " + std::string(date) + ".",
             "Nothing was noted on that day yet; say so.");
}

Error not_a_page(std::string_view target) {
  return app("page_not_found", std::string(target) + " is a bullet, not a page.",
             "Pass a page's title or ref; olvek read " + std::string(target) +
                 " shows the page the bullet is on.");
}

Error block_not_found(std::string message) {
  return app("block_not_found", std::move(message), "Run: olvek search <words> to find its ref.");
}

Error ambiguous_ref(std::string_view target, const std::vector<Meaning>& candidates) {
  std::string named;
  const std::size_t shown = std::min(candidates.size(), max_candidates_named);
  for (std::size_t i = 0; i < shown; ++i)
    named +=
        (i == 0 ? "" : ", ") + candidates[i].ref + " \"" + text_start(candidates[i].text) + "\"";
  if (candidates.size() > shown)
    named += " and " + std::to_string(candidates.size() - shown) + " more";
  return app(
      "ambiguous_ref",
      "The ref " + std::string(target) + " matches " + std::to_string(candidates.size()) + " ids.",
      "Pass the ref of the one you mean: " + named + " (--ids shows whole ids).");
}

Error not_agent_block(std::string_view ref, Refused what) {
  const char* hint = "";
  switch (what) {
    case Refused::change:
      hint =
          "Ask the user to change it; you may change only bullets you wrote (and add a "
          "correction only if the user asks for one).";
      break;
    case Refused::deletion:
      hint = "Ask the user to delete it; you may delete only bullets you wrote.";
      break;
    case Refused::revert:
      hint = "Ask the user about it; revert takes back only bullets you wrote.";
      break;
  }
  return app("not_agent_block", "Bullet " + std::string(ref) + " is the user's, not yours.", hint);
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

#include "rpc/reply_line.hpp"

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "json/json_reader.hpp"
#include "json/json_scan.hpp"
#include "json/reply.hpp"
#include "json/unescape.hpp"
#include "json/whole_number.hpp"
#include "rpc/io_error.hpp"
#include "util/utf8.hpp"

namespace rpc {
namespace {

// The member `key` of `value` when `value` is an object that has it, else null.
const nlohmann::json& member(const nlohmann::json& value, const char* key) {
  static const nlohmann::json none;
  if (!value.is_object()) return none;
  const auto found = value.find(key);
  return found == value.end() ? none : *found;
}

Failure unreadable_reply() {
  return {"internal", "Olvek sent a reply this olvek can't read.", std::nullopt};
}

// The signed 64-bit integer in `value`, if it is one.
std::optional<std::int64_t> int64_of(const nlohmann::json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    return value.get<std::int64_t>();
  }
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() <=
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return static_cast<std::int64_t>(value.get<std::uint64_t>());
  }
  return std::nullopt;
}

std::string code_of(const nlohmann::json& details, std::optional<std::int64_t> number) {
  const nlohmann::json& code = member(details, "code");
  if (code.is_string()) return code.get<std::string>();
  switch (number.value_or(0)) {
    case -32700:  // parse error
    case -32600:  // invalid request
    case -32601:  // method not found
    case -32602:  // invalid params
      return "usage";
    default: return "internal";
  }
}

// The failure an error reply gives, from the text of its `error` member.
Failure app_failure(std::string_view error_text) {
  const auto error = json::parse_value(error_text);
  if (!error) return unreadable_reply();
  const nlohmann::json& details = member(*error, "data");
  const nlohmann::json& code = member(details, "code");
  if (code.is_string() && code.get<std::string>() == "protocol_mismatch") {
    const nlohmann::json& theirs = member(details, "appProtocol");
    if (theirs.is_number_unsigned()) return mismatch(theirs.get<std::uint64_t>());
    return mismatch(std::nullopt);
  }
  const nlohmann::json& message = member(*error, "message");
  const nlohmann::json& hint = member(details, "hint");
  return {code_of(details, int64_of(member(*error, "code"))),
          message.is_string() ? message.get<std::string>() : "Olvek reported an error.",
          hint.is_string() ? std::optional(hint.get<std::string>()) : std::nullopt};
}

}  // namespace

std::expected<ResultSpan, Failure> result_span(std::string_view line, std::uint64_t id,
                                               json::TapeNodes* tape) {
  json::Members members;
  const auto scanned = json::scan_json(line, {.members = &members, .tape = tape});
  // The scan refuses ill-formed UTF-8 too; only a refused line is checked again, to tell it.
  if (!scanned) {
    return std::unexpected(util::utf8_valid(line) ? unreadable_reply() : io_failure(not_utf8));
  }
  if (const auto error = members.find("error"); error != members.end()) {
    return std::unexpected(app_failure(error->second));
  }
  const auto reply_id = members.find("id");
  const auto result = members.find("result");
  if (reply_id == members.end() || result == members.end()) {
    return std::unexpected(unreadable_reply());
  }
  if (json::whole_number(reply_id->second) != id) return std::unexpected(unreadable_reply());
  return ResultSpan{static_cast<std::size_t>(result->second.data() - line.data()),
                    result->second.size(), *scanned};
}

std::expected<Hello, Failure> read_hello(std::string_view result) {
  // Any value within the depth limit reads: one that is not an object names no protocol.
  json::Members members;
  const auto depth =
      json::scan_json(result, {.members = result.starts_with('{') ? &members : nullptr});
  if (!depth || *depth > static_cast<std::size_t>(json::max_depth)) {
    return std::unexpected(Failure{"internal", "Olvek sent an unreadable hello.", std::nullopt});
  }
  const auto protocol = members.find("protocol");
  const std::uint64_t theirs =
      protocol == members.end() ? 0 : json::whole_number(protocol->second).value_or(0);
  if (theirs != our_protocol) return std::unexpected(mismatch(theirs));
  const auto version = members.find("appVersion");
  if (version == members.end() || !version->second.starts_with('"')) {
    return Hello{"unknown", our_protocol};
  }
  Hello hello{{}, our_protocol};
  json::append_unescaped(version->second.substr(1, version->second.size() - 2), hello.app_version);
  return hello;
}

std::uint32_t node_at(const json::TapeNodes& nodes, std::size_t offset) {
  std::uint32_t at = 1;
  for (; at < nodes[0].end; at = nodes.after(at + 1)) {
    const json::TapeNode& value = nodes[at + 1];
    const bool string = value.kind == json::TapeNode::Kind::string;
    if ((string ? value.begin - 1 : value.begin) == offset) break;
  }
  return at + 1;
}

Failure mismatch(std::optional<std::uint64_t> app_protocol) {
  const std::string theirs = app_protocol ? std::to_string(*app_protocol) : "a different one";
  return {"protocol_mismatch",
          "This olvek speaks protocol " + std::to_string(our_protocol) +
              "; the running Olvek speaks " + theirs + ".",
          "The command line tool and the app are different versions. Use the olvek that came "
          "with this Olvek."};
}

}  // namespace rpc

#include "rpc/session.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "json/json_reader.hpp"
#include "json/json_scan.hpp"
#include "json/reply.hpp"
#include "rpc/connect.hpp"
#include "rpc/wire.hpp"
#include "util/os_error.hpp"
#include "util/utf8.hpp"

namespace rpc {
namespace {

constexpr std::uint64_t our_protocol = 1;

#ifdef MSG_NOSIGNAL
constexpr int send_flags = MSG_NOSIGNAL;
#else
constexpr int send_flags = 0;  // SO_NOSIGPIPE on the socket does it instead
#endif

Failure closed_unanswered() {
  return unreachable("Olvek closed the connection without answering.");
}

Failure unreadable_reply() {
  return {"internal", "Olvek sent a reply this olvek can't read.", std::nullopt};
}

Failure too_large() {
  return {"internal", "Olvek sent a reply larger than 256 MiB.", std::nullopt};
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

// The member `key` of `value` when `value` is an object that has it, else null.
const nlohmann::json& member(const nlohmann::json& value, const char* key) {
  static const nlohmann::json none;
  if (!value.is_object()) return none;
  const auto found = value.find(key);
  return found == value.end() ? none : *found;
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

// The reply line's result as an offset and a size within `line`, or the failure it gives. With
// `tape`, the line is put on it too, and `depth` is set to the line's deepest nesting.
std::expected<std::pair<std::size_t, std::size_t>, Failure> result_span(std::string_view line,
                                                                        std::uint64_t id,
                                                                        json::TapeNodes* tape,
                                                                        std::size_t& depth) {
  json::Members members;
  const auto scanned = json::scan_json(line, {.members = &members, .tape = tape});
  // The scan refuses ill-formed UTF-8 too; only a refused line is checked again, to tell it.
  if (!scanned) {
    return std::unexpected(util::utf8_valid(line) ? unreadable_reply() : io_failure(not_utf8));
  }
  depth = *scanned;
  if (const auto error = members.find("error"); error != members.end()) {
    return std::unexpected(app_failure(error->second));
  }
  const auto reply_id = members.find("id");
  const auto result = members.find("result");
  if (reply_id == members.end() || result == members.end()) {
    return std::unexpected(unreadable_reply());
  }
  const auto id_value = json::parse_value(reply_id->second);
  if (!id_value || !id_value->is_number_unsigned() || id_value->get<std::uint64_t>() != id) {
    return std::unexpected(unreadable_reply());
  }
  return std::pair(static_cast<std::size_t>(result->second.data() - line.data()),
                   result->second.size());
}

// The index on `nodes`, the tape of a reply line, of the top-level member's value that starts
// at `offset`: the result, where the later of duplicates is the one whose text was taken.
std::uint32_t node_at(const json::TapeNodes& nodes, std::size_t offset) {
  std::uint32_t at = 1;
  for (; at < nodes[0].end; at = nodes.after(at + 1)) {
    const json::TapeNode& value = nodes[at + 1];
    const bool string = value.kind == json::TapeNode::Kind::string;
    if ((string ? value.begin - 1 : value.begin) == offset) break;
  }
  return at + 1;
}

}  // namespace

std::expected<Session, Failure> Session::connect(std::string_view path, Timeouts timeouts) {
  const auto deadline = Clock::now() + timeouts.whole;
  auto connection = connect_to(path, timeouts.each_io, deadline);
  if (!connection) return std::unexpected(std::move(connection).error());
  return Session(std::move(connection->reader), std::move(connection->writer), timeouts.each_io,
                 deadline);
}

Session::Session(util::Fd reader, util::Fd writer, std::chrono::nanoseconds each_io,
                 Clock::time_point deadline)
    : m_each_io(each_io),
      m_deadline(deadline),
      m_writer(std::move(writer)),
      m_reader(std::move(reader)) {}

std::expected<Hello, Failure> Session::hello() {
  auto text = request("hello", {{"protocol", our_protocol}});
  if (!text) return std::unexpected(std::move(text).error());
  const auto result = json::parse_value(text->view());
  if (!result) {
    return std::unexpected(Failure{"internal", "Olvek sent an unreadable hello.", std::nullopt});
  }
  const nlohmann::json& protocol = member(*result, "protocol");
  const std::uint64_t theirs = protocol.is_number_unsigned() ? protocol.get<std::uint64_t>() : 0;
  if (theirs != our_protocol) return std::unexpected(mismatch(theirs));
  const nlohmann::json& version = member(*result, "appVersion");
  return Hello{version.is_string() ? version.get<std::string>() : "unknown", our_protocol};
}

std::expected<ResultText, Failure> Session::request(std::string_view method,
                                                    const nlohmann::json& params, bool with_tape) {
  auto encoded = Request::encode(method, params);
  if (!encoded) return std::unexpected(std::move(encoded).error());
  return request(*encoded, with_tape);
}

std::expected<ResultText, Failure> Session::request(Request& request, bool with_tape) {
  const std::uint64_t id = m_next_id++;
  std::expected<std::size_t, Failure> line;
  if (auto sent = write_all(request.line(id)); !sent) {
    line = answer_before_close(sent.error());
  } else {
    line = read_line(false);
  }
  if (!line) return std::unexpected(std::move(line).error());
  if (*line == 0) return std::unexpected(closed_unanswered());
  json::TapeNodes nodes;
  // Reply lines hold a value every ten or twenty bytes: room for most at once.
  if (with_tape) nodes.reserve(*line / 8 + 1);
  std::size_t depth = 0;
  const auto span = result_span({m_store.data(), *line}, id, with_tape ? &nodes : nullptr, depth);
  if (!span) {
    m_store.drop_front(*line);
    return std::unexpected(std::move(span).error());
  }
  // A result inside a line no deeper than one level past the limit is itself within it; deeper
  // lines are rare, and their result is read again on its own.
  std::optional<LineTape> tape;
  if (with_tape && depth <= static_cast<std::size_t>(json::max_depth) + 1) {
    const std::uint32_t result = node_at(nodes, span->first);
    tape = LineTape{std::move(nodes), result};
  }
  return take_result(span->first, span->second, *line, std::move(tape));
}

std::expected<std::size_t, Failure> Session::answer_before_close(IoError send_error) {
  // The app may have refused the request (too long, say) and hung up before reading all of it:
  // its answer is the reply, not the hang-up.
  if (send_error.number != EPIPE && send_error.number != ECONNRESET) {
    return std::unexpected(io_failure(send_error));
  }
  auto line = read_line(true);
  if (!line || *line == 0) return std::unexpected(io_failure(send_error));
  const std::string_view text(m_store.data(), *line);
  // The split refuses ill-formed UTF-8 as well.
  if (!json::split_members(text)) return std::unexpected(io_failure(send_error));
  return line;
}

ResultText Session::take_result(std::size_t offset, std::size_t size, std::size_t line_size,
                                std::optional<LineTape> tape) {
  ReadStore rest;
  const std::size_t after = m_store.size() - line_size;
  if (after > 0) {
    rest.reserve(after);
    std::memcpy(rest.free_space(), m_store.data() + line_size, after);
    rest.commit(after);
  }
  return {std::exchange(m_store, std::move(rest)), offset, size, std::move(tape)};
}

std::expected<void, IoError> Session::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    if (auto narrowed = apply_deadline(SO_SNDTIMEO); !narrowed) return narrowed;
    const ssize_t n = ::send(m_writer.get(), bytes.data(), bytes.size(), send_flags);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(IoError{errno, {}});
    }
    if (n == 0) return std::unexpected(short_write);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::expected<std::size_t, Failure> Session::read_line(bool reset_ends) {
  for (;;) {
    const std::size_t size = m_store.size();
    const void* feed = size > m_scanned
                           ? std::memchr(m_store.data() + m_scanned, '\n', size - m_scanned)
                           : nullptr;
    if (feed != nullptr) {
      const auto length =
          static_cast<std::size_t>(static_cast<const char*>(feed) - m_store.data()) + 1;
      m_scanned = 0;
      if (length - 1 > util::max_message_size) return std::unexpected(too_large());
      return length;
    }
    m_scanned = size;
    if (size > util::max_message_size) return std::unexpected(too_large());
    auto more = fill();
    if (!more && reset_ends && more.error().number == ECONNRESET && m_store.size() > 0) {
      more = false;
    }
    if (!more) return std::unexpected(io_failure(more.error()));
    if (!*more) {
      m_scanned = 0;
      return m_store.size();
    }
  }
}

std::expected<bool, IoError> Session::fill() {
  if (m_store.free_size() == 0) {
    // Doubling, up to one byte past the longest line taken, which is enough to refuse it.
    constexpr std::size_t first = 8192;
    const std::size_t size = m_store.size();
    m_store.reserve(size == 0 ? first : std::min(size * 2, util::max_message_size + 1));
  }
  for (;;) {
    if (auto narrowed = apply_deadline(SO_RCVTIMEO); !narrowed) {
      return std::unexpected(narrowed.error());
    }
    const ssize_t n = ::read(m_reader.get(), m_store.free_space(), m_store.free_size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(IoError{errno, {}});
    m_store.commit(static_cast<std::size_t>(n));
    return n > 0;
  }
}

std::expected<void, IoError> Session::apply_deadline(int option) {
  const auto remaining = m_deadline - Clock::now();
  if (remaining <= std::chrono::nanoseconds::zero()) return std::unexpected(IoError{EAGAIN, {}});
  // Until then the socket's own time-out, set when connecting, is the lesser: no call needed.
  if (remaining >= m_each_io) return {};
  if (auto set = set_timeout(m_reader, option, remaining); !set) {
    return std::unexpected(IoError{set.error(), {}});
  }
  return {};
}

Failure io_failure(IoError error) {
  if (error.number == ECONNRESET || error.number == EPIPE) return closed_unanswered();
  if (is_timeout(error.number)) return timed_out();
  const std::string text =
      error.number != 0 ? util::os_error_text(error.number) : std::string(error.text);
  return {"internal", "Socket error: " + text + ".", std::nullopt};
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

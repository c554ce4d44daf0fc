#include "rpc/session.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "rpc/hints.hpp"
#include "rpc/json_reader.hpp"
#include "rpc/os_error.hpp"
#include "rpc/reply.hpp"
#include "rpc/utf8.hpp"
#include "rpc/wire.hpp"

namespace rpc {
namespace {

constexpr std::uint64_t our_protocol = 1;

#ifdef MSG_NOSIGNAL
constexpr int send_flags = MSG_NOSIGNAL;
#else
constexpr int send_flags = 0;  // SO_NOSIGPIPE on the socket does it instead
#endif

Failure unreachable(std::string message) {
  return {"app_unreachable", std::move(message), std::string(access_hint)};
}

Failure closed_unanswered() {
  return unreachable("Olvek closed the connection without answering.");
}

Failure unreadable_reply() {
  return {"internal", "Olvek sent a reply this olvek can't read.", std::nullopt};
}

Failure cant_connect(int error) {
  return unreachable("Can't connect to Olvek: " + os_error_text(error) + ".");
}

Failure connect_failure(int error, std::string_view path) {
  switch (error) {
    case ENOENT:
    case ECONNREFUSED:
      return unreachable("Olvek isn't answering: it's closed, or command line access is off.");
    case EINVAL:
      return unreachable("The socket path is too long for this system: " + utf8_lossy(path));
    default:
      return cant_connect(error);
  }
}

Failure setup_failure(int error) {
  return {"internal", "Socket setup failed: " + os_error_text(error) + ".", std::nullopt};
}

// The address of `path`, or none when it does not fit sun_path with its NUL, or holds a NUL.
std::optional<sockaddr_un> address_of(std::string_view path) {
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

// A stream socket that is closed on exec and reports a broken pipe as an error, not a signal.
std::expected<Fd, int> stream_socket() {
#ifdef SOCK_CLOEXEC
  Fd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0) return std::unexpected(errno);
#else
  Fd socket(::socket(AF_UNIX, SOCK_STREAM, 0));
  if (socket.get() < 0 || ::fcntl(socket.get(), F_SETFD, FD_CLOEXEC) != 0) {
    return std::unexpected(errno);
  }
#endif
#ifdef SO_NOSIGPIPE
  const int on = 1;
  if (::setsockopt(socket.get(), SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on) != 0) {
    return std::unexpected(errno);
  }
#endif
  return socket;
}

// Rounded up, so that a positive time-out never becomes zero, which means no time-out at all.
timeval timeval_of(std::chrono::nanoseconds timeout) {
  const auto micros = std::chrono::ceil<std::chrono::microseconds>(timeout);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(micros);
  timeval value{};
  value.tv_sec = static_cast<decltype(value.tv_sec)>(seconds.count());
  value.tv_usec = static_cast<decltype(value.tv_usec)>((micros - seconds).count());
  return value;
}

// Receive time-out, then send time-out; then the writer's duplicate. The error number on failure.
std::expected<Fd, int> set_up(const Fd& socket, std::chrono::nanoseconds timeout) {
  const timeval value = timeval_of(timeout);
  if (::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value) != 0 ||
      ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value) != 0) {
    return std::unexpected(errno);
  }
  Fd writer(::fcntl(socket.get(), F_DUPFD_CLOEXEC, 0));
  if (writer.get() < 0) return std::unexpected(errno);
  return writer;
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
    default:
      return "internal";
  }
}

// The failure an error reply gives, from the text of its `error` member.
Failure app_failure(std::string_view error_text) {
  const auto error = parse_value(error_text);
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

std::expected<Session, Failure> Session::connect(std::string_view path,
                                                 std::chrono::nanoseconds timeout) {
  // Checked before any system call: the same refusal connect itself gives with EINVAL.
  const auto address = address_of(path);
  if (!address) return std::unexpected(connect_failure(EINVAL, path));
  auto socket = stream_socket();
  if (!socket) return std::unexpected(cant_connect(socket.error()));
  if (::connect(socket->get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) !=
      0) {
    return std::unexpected(connect_failure(errno, path));
  }
  auto writer = set_up(*socket, timeout);
  if (!writer) return std::unexpected(setup_failure(writer.error()));
  return Session(std::move(*socket), std::move(*writer));
}

Session::Session(Fd reader, Fd writer)
    : m_writer(std::move(writer)),
      m_reader(std::move(reader)),
      m_buffer(std::make_unique<char[]>(buffer_size)) {}

std::expected<Hello, Failure> Session::hello() {
  auto text = request("hello", {{"protocol", our_protocol}});
  if (!text) return std::unexpected(std::move(text).error());
  const auto result = parse_value(*text);
  if (!result) {
    return std::unexpected(Failure{"internal", "Olvek sent an unreadable hello.", std::nullopt});
  }
  const nlohmann::json& protocol = member(*result, "protocol");
  const std::uint64_t theirs = protocol.is_number_unsigned() ? protocol.get<std::uint64_t>() : 0;
  if (theirs != our_protocol) return std::unexpected(mismatch(theirs));
  const nlohmann::json& version = member(*result, "appVersion");
  return Hello{version.is_string() ? version.get<std::string>() : "unknown", our_protocol};
}

std::expected<std::string, Failure> Session::request(std::string_view method,
                                                     const nlohmann::json& params) {
  const std::uint64_t id = m_next_id++;
  if (auto sent = write_all(request_line(id, method, params)); !sent) {
    return std::unexpected(io_failure(sent.error()));
  }
  auto line = read_line();
  if (!line) return std::unexpected(io_failure(line.error()));
  if (line->empty()) return std::unexpected(closed_unanswered());
  const auto members = split_members(*line);
  // The splitter refuses ill-formed UTF-8 too; only a refused line is checked again, to tell it.
  if (!members) {
    return std::unexpected(utf8_valid(*line) ? unreadable_reply() : io_failure(not_utf8));
  }
  if (const auto error = members->find("error"); error != members->end()) {
    return std::unexpected(app_failure(error->second));
  }
  const auto reply_id = members->find("id");
  const auto result = members->find("result");
  if (reply_id == members->end() || result == members->end()) {
    return std::unexpected(unreadable_reply());
  }
  const auto id_value = parse_value(reply_id->second);
  if (!id_value || !id_value->is_number_unsigned() || id_value->get<std::uint64_t>() != id) {
    return std::unexpected(unreadable_reply());
  }
  // Cut the result out of the line in place: a large result is never held twice.
  const auto offset = static_cast<std::size_t>(result->second.data() - line->data());
  const std::size_t size = result->second.size();
  line->resize(offset + size);
  line->erase(0, offset);
  return std::move(*line);
}

std::expected<void, IoError> Session::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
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

std::expected<std::string, IoError> Session::read_line() {
  std::string line;
  for (;;) {
    const char* begin = m_buffer.get() + m_begin;
    const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', m_end - m_begin));
    const std::size_t take = feed ? static_cast<std::size_t>(feed - begin) + 1 : m_end - m_begin;
    line.append(begin, take);
    m_begin += take;
    if (feed) return line;
    auto more = fill();
    if (!more) return std::unexpected(more.error());
    if (!*more) return line;
  }
}

std::expected<bool, IoError> Session::fill() {
  for (;;) {
    const ssize_t n = ::read(m_reader.get(), m_buffer.get(), buffer_size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(IoError{errno, {}});
    m_begin = 0;
    m_end = static_cast<std::size_t>(n);
    return n > 0;
  }
}

Failure io_failure(IoError error) {
  switch (error.number) {
    case ECONNRESET:
    case EPIPE:
      return closed_unanswered();
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ETIMEDOUT:
      return {"timeout", "Olvek didn't answer in time.", std::string(busy_hint)};
    default:
      break;
  }
  const std::string text =
      error.number != 0 ? os_error_text(error.number) : std::string(error.text);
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

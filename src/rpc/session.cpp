#include "rpc/session.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include "json/json_reader.hpp"
#include "json/reply.hpp"
#include "rpc/connect.hpp"
#include "rpc/reply_line.hpp"
#include "rpc/wire.hpp"
#include "util/try.hpp"

namespace rpc {
namespace {

Failure too_large() {
  return {"internal", "Olvek sent a reply larger than 256 MiB.", std::nullopt};
}

}  // namespace

std::expected<Session, Failure> Session::connect(std::string_view path, Timeouts timeouts) {
  const auto deadline = Clock::now() + timeouts.whole;
  OLVEK_TRY(connection, connect_to(path, timeouts.each_io, deadline));
  return Session(std::move(connection.reader), std::move(connection.writer), timeouts.each_io,
                 deadline);
}

Session::Session(util::Fd reader, util::Fd writer, std::chrono::nanoseconds each_io,
                 Clock::time_point deadline)
    : m_each_io(each_io),
      m_deadline(deadline),
      m_writer(std::move(writer)),
      m_reader(std::move(reader)) {}

std::expected<Hello, Failure> Session::hello() {
  const util::Member greeting[] = {{"protocol", our_protocol}};
  OLVEK_TRY(request, Request::encode("hello", greeting));
  OLVEK_TRY(reply, exchange(request, nullptr));
  auto hello = read_hello({m_store.data() + reply.result.offset, reply.result.size});
  // What followed the line stays for the next reply, in the same store.
  m_store.drop_front(reply.line_size);
  return hello;
}

std::expected<ResultText, Failure> Session::request(std::string_view method,
                                                    std::initializer_list<util::Member> params,
                                                    std::optional<LineTape>* tape) {
  OLVEK_TRY(encoded, Request::encode(method, std::span(params.begin(), params.size())));
  return request(encoded, tape);
}

std::expected<ResultText, Failure> Session::request(Request& request,
                                                    std::optional<LineTape>* tape) {
  OLVEK_TRY(reply, exchange(request, tape));
  return take_result(reply.result.offset, reply.result.size, reply.line_size);
}

std::expected<Session::Reply, Failure> Session::exchange(Request& request,
                                                         std::optional<LineTape>* tape) {
  const std::uint64_t id = m_next_id++;
  OLVEK_TRY(line, send_and_read(request.line(id)));
  if (line == 0) return std::unexpected(closed_unanswered());
  json::TapeNodes nodes;
  // Reply lines hold a value every ten or twenty bytes: room for most at once.
  if (tape != nullptr) nodes.reserve(line / 8 + 1);
  auto checked = result_span({m_store.data(), line}, id, tape != nullptr ? &nodes : nullptr);
  // A refused line goes with its error: nothing is read from it again.
  if (!checked) m_store.drop_front(line);
  OLVEK_TRY(span, std::move(checked));
  // A result inside a line no deeper than one level past the limit is itself within it; deeper
  // lines are rare, and their result is read again on its own.
  if (tape != nullptr && span.depth <= static_cast<std::size_t>(json::max_depth) + 1) {
    const std::uint32_t result = node_at(nodes, span.offset);
    *tape = LineTape{std::move(nodes), result};
  }
  return Reply{span, line};
}

std::expected<std::size_t, Failure> Session::send_and_read(std::string_view line) {
  if (auto sent = write_all(line); !sent) return answer_before_close(sent.error());
  return read_line(false);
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

ResultText Session::take_result(std::size_t offset, std::size_t size, std::size_t line_size) {
  ReadStore rest;
  const std::size_t after = m_store.size() - line_size;
  if (after > 0) {
    rest.reserve(after);
    std::memcpy(rest.free_space(), m_store.data() + line_size, after);
    rest.commit(after);
  }
  return {std::exchange(m_store, std::move(rest)), offset, size};
}

std::expected<void, IoError> Session::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    if (auto narrowed = apply_deadline(SO_SNDTIMEO); !narrowed) return narrowed;
    // Linux and macOS (since 11) both have MSG_NOSIGNAL; on macOS the socket's SO_NOSIGPIPE
    // says the same for every other call.
    const ssize_t n = ::send(m_writer.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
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
    OLVEK_PASS_ERROR(apply_deadline(SO_RCVTIMEO));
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

}  // namespace rpc

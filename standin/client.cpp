#include "client.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "protocol.hpp"

namespace standin {
namespace {

// What one read takes from a client.
constexpr std::size_t chunk_size = 65536;

bool would_block() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

}  // namespace

Client::Client(util::Fd socket, Clock::time_point deadline)
    : m_socket(std::move(socket)), m_deadline(deadline) {}

short Client::events() const {
  if (m_sent < m_out.size()) return POLLOUT;
  return m_done_reading || line_waiting() ? 0 : POLLIN;
}

bool Client::line_waiting() const {
  return m_sent == m_out.size() && m_line_end != std::string::npos;
}

bool Client::finished() const {
  return m_done_reading && m_sent == m_out.size() && !line_waiting();
}

void Client::find_line() {
  if (m_line_end != std::string::npos) return;
  m_line_end = m_in.find('\n', m_scanned);
  if (m_line_end == std::string::npos) m_scanned = m_in.size();
}

bool Client::receive() {
  char chunk[chunk_size];
  const ssize_t n = ::recv(m_socket.get(), chunk, sizeof chunk, 0);
  if (n < 0) return would_block();
  // The client has left or sent all it will; the lines it finished still get their answers.
  if (n == 0) {
    m_done_reading = true;
    return true;
  }
  m_in.append(chunk, static_cast<std::size_t>(n));
  find_line();
  if (m_line_end == std::string::npos && m_in.size() > max_line)
    refuse(invalid_request("The request line is longer than 16 MiB."));
  return true;
}

void Client::answer(App& app, Clock::time_point deadline) {
  std::string_view line(m_in.data(), m_line_end);
  if (line.ends_with('\r')) line.remove_suffix(1);
  m_out = answer_line(app, line);
  m_sent = 0;
  m_in.erase(0, m_line_end + 1);
  // A long line answered leaves its room behind; giving it back keeps what a client holds
  // close to what it has sent, which is what the budget counts.
  if (m_in.capacity() > 2 * std::max(m_in.size(), chunk_size)) m_in.shrink_to_fit();
  m_scanned = 0;
  m_line_end = std::string::npos;
  find_line();
  m_deadline = deadline;
}

void Client::stop_reading() {
  m_in.clear();
  m_in.shrink_to_fit();
  m_scanned = 0;
  m_line_end = std::string::npos;
  m_done_reading = true;
}

void Client::refuse(const Error& error) {
  // After the rest of a reply already on its way, so the client still reads whole lines.
  m_out.erase(0, m_sent);
  m_sent = 0;
  m_out += error_line(error, nullptr);
  stop_reading();
}

bool Client::send(Clock::time_point deadline) {
  while (m_sent < m_out.size()) {
    const ssize_t n =
        ::send(m_socket.get(), m_out.data() + m_sent, m_out.size() - m_sent, MSG_NOSIGNAL);
    if (n < 0) return would_block();
    m_sent += static_cast<std::size_t>(n);
    m_deadline = deadline;
  }
  return true;
}

}  // namespace standin

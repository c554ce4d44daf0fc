#include "raw_client.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/posix.hpp"

namespace standin_test {

RawClient::RawClient(const std::filesystem::path& socket) {
  m_fd = support::cloexec_socket();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
  if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("connect: " + std::string(std::strerror(errno)));
}

RawClient::~RawClient() { close(); }

void RawClient::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool RawClient::send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool RawClient::flood(const std::string& line) {
  while (true) {
    const ssize_t n = ::send(m_fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    if (static_cast<std::size_t>(n) < line.size()) return true;
  }
}

std::optional<std::string> RawClient::line(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (true) {
    if (const auto end = m_buffer.find('\n'); end != std::string::npos) {
      std::string out = m_buffer.substr(0, end);
      m_buffer.erase(0, end + 1);
      return out;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd watched{m_fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0)
      return std::nullopt;
    char chunk[65536];
    const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (n <= 0) return std::nullopt;
    m_buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

nlohmann::json RawClient::call(const std::string& method, const nlohmann::json& params, int id) {
  const nlohmann::json request = {
      {"id", id}, {"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
  if (!send(request.dump() + "\n")) return nullptr;
  const auto reply = line();
  if (!reply) return nullptr;
  return nlohmann::json::parse(*reply, nullptr, false);
}

bool RawClient::closed_by_server(std::chrono::milliseconds wait) {
  pollfd watched{m_fd, POLLIN, 0};
  if (::poll(&watched, 1, static_cast<int>(wait.count())) <= 0) return false;
  char byte;
  return ::recv(m_fd, &byte, 1, 0) == 0;
}

}  // namespace standin_test

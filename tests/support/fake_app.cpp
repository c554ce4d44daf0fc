#include "support/fake_app.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/posix.hpp"

namespace support {

FakeApp::Step FakeApp::read() { return {Step::Kind::read, {}, {}}; }

FakeApp::Step FakeApp::send(std::string bytes) { return {Step::Kind::send, std::move(bytes), {}}; }

FakeApp::Step FakeApp::pause(std::chrono::milliseconds duration) {
  return {Step::Kind::pause, {}, duration};
}

FakeApp::Step FakeApp::stall() { return {Step::Kind::stall, {}, {}}; }

FakeApp::Step FakeApp::flood(std::string bytes) {
  return {Step::Kind::flood, std::move(bytes), {}};
}

std::string FakeApp::reply(std::uint64_t id, std::string_view result) {
  return "{\"id\":" + std::to_string(id) +
         ",\"jsonrpc\":\"2.0\",\"result\":" + std::string(result) + "}\n";
}

std::string FakeApp::error_reply(std::uint64_t id, std::string_view error) {
  return "{\"error\":" + std::string(error) + ",\"id\":" + std::to_string(id) +
         ",\"jsonrpc\":\"2.0\"}\n";
}

std::vector<FakeApp::Step> FakeApp::greeting() {
  return {read(), send(reply(1, R"({"appVersion":"1.4.2","protocol":1})"))};
}

std::vector<FakeApp::Step> FakeApp::answering(std::string_view result) {
  std::vector<Step> script = greeting();
  script.push_back(read());
  script.push_back(send(reply(2, result)));
  return script;
}

FakeApp::FakeApp(std::filesystem::path socket, std::vector<Step> script)
    : m_socket(std::move(socket)), m_script(std::move(script)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = m_socket.string();
  if (path.size() >= sizeof address.sun_path) throw std::runtime_error("fake app: path too long");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  m_listener = cloexec_socket();
  if (m_listener < 0) throw std::runtime_error("fake app: socket");
  if (::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(m_listener, 4) != 0) {
    throw std::runtime_error(std::string("fake app: bind: ") + std::strerror(errno));
  }
  m_thread = std::thread([this] { serve(); });
}

FakeApp::~FakeApp() {
  const char stop = 's';
  [[maybe_unused]] const ssize_t ignored = ::write(m_wake.write, &stop, 1);
  wait_closed();
  ::close(m_listener);
  std::error_code error;
  std::filesystem::remove(m_socket, error);
}

std::vector<std::string> FakeApp::lines_read() const {
  std::lock_guard lock(m_mutex);
  return m_lines;
}

bool FakeApp::accepted() const {
  std::lock_guard lock(m_mutex);
  return m_accepted;
}

void FakeApp::wait_closed() {
  if (m_thread.joinable()) m_thread.join();
}

void FakeApp::serve() {
  if (!wait_readable(m_listener)) return;
  const int connection = cloexec_accept(m_listener);
  if (connection < 0) return;
  {
    std::lock_guard lock(m_mutex);
    m_accepted = true;
  }
  play(connection);
  ::close(connection);
}

void FakeApp::play(int connection) {
  for (const Step& step : m_script) {
    switch (step.kind) {
      case Step::Kind::read: read_line(connection); break;
      case Step::Kind::send:
        if (::send(connection, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(step.bytes.size())) {
          return;
        }
        break;
      case Step::Kind::pause:
        if (stopping(static_cast<int>(step.duration.count()))) return;
        break;
      case Step::Kind::stall: stopping(-1); return;
      case Step::Kind::flood:
        while (!stopping(0) &&
               ::send(connection, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL) > 0) {
        }
        return;
    }
  }
}

bool FakeApp::wait_readable(int fd) const {
  pollfd fds[2] = {{m_wake.read, POLLIN, 0}, {fd, POLLIN, 0}};
  while (::poll(fds, 2, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return fds[0].revents == 0;
}

bool FakeApp::stopping(int timeout_ms) const {
  pollfd wake{m_wake.read, POLLIN, 0};
  int n;
  do {
    n = ::poll(&wake, 1, timeout_ms);
  } while (n < 0 && errno == EINTR);
  return n != 0;
}

void FakeApp::read_line(int connection) {
  // Bytes past the line feed wait in m_pending for the next read step.
  std::size_t end;
  while ((end = m_pending.find('\n')) == std::string::npos) {
    char buffer[65536];
    if (!wait_readable(connection)) break;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    m_pending.append(buffer, static_cast<std::size_t>(n));
  }
  std::string line = m_pending.substr(0, end);
  m_pending.erase(0, end == std::string::npos ? end : end + 1);
  std::lock_guard lock(m_mutex);
  m_lines.push_back(std::move(line));
}

}  // namespace support

// The built program where connecting itself goes wrong: an empty socket path, an app whose
// queue of connections is full, an app that trickles its greeting, a listener of another user.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "app/app_fixture.hpp"
#include "support/full_queue.hpp"

namespace app_test {
namespace {

using namespace std::chrono_literals;

// A non-blocking listener on the abstract name of `length` NUL bytes; -1 when it is taken.
int abstract_listener(std::size_t length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

// Whether a client has connected to `listener`.
bool was_reached(int listener) {
  const int client = ::accept(listener, nullptr, nullptr);
  if (client < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
  ::close(client);
  return true;
}

TEST_F(AppTest, EmptySocketPathReachesNoOne) {
#ifndef __linux__
  GTEST_SKIP() << "abstract socket names are Linux's";
#endif
  // The names an empty path would have reached: one NUL (the family and a NUL), and all of
  // sun_path's zeros.
  const int one = abstract_listener(1);
  const int all = abstract_listener(sizeof(sockaddr_un::sun_path));
  if (one < 0 || all < 0) {
    if (one >= 0) ::close(one);
    if (all >= 0) ::close(all);
    GTEST_SKIP() << "another process holds an abstract name of NULs";
  }
  // The parser refuses an empty path, but --version answers before it looks: only the
  // connection stands between the empty path and those names.
  for (const Words& args : {Words{"--socket=", "--version"}, Words{"--socket", "", "--version"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    expect_outcome(olvek(args), {"{\"cli\":\"0.1.0\"}\n", "", 0});
  }
  const bool reached = was_reached(one) || was_reached(all);
  ::close(one);
  ::close(all);
  EXPECT_FALSE(reached);
}

// The app's socket with its queue of connections full, as an app whose accept loop is stuck.
using FullQueueTest = support::FullQueueOn<AppTest>;

TEST_F(FullQueueTest, CommandTimesOut) {
  expect_outcome(olvek({"status"}), failed("timeout", "Olvek didn't answer in time.", busy, 2));
}

TEST_F(FullQueueTest, VersionGivesUpWithinItsTime) {
  auto job = piped({"--version"});
  job.limit = 10s;  // far past the version query's 2 seconds, far short of a command's 12
  expect_outcome(support::launch(job), {"{\"cli\":\"0.1.0\"}\n", "", 0});
}

TEST_F(AppTest, VersionGivesUpOnATricklingGreetingWithinItsTime) {
  // Each byte well within the 2-second time-out of a single read; all of them far beyond it.
  const std::string line = FakeApp::reply(1, R"({"appVersion":"1.4.2","protocol":1})");
  std::vector<FakeApp::Step> script{FakeApp::read()};
  for (const char byte : line) {
    script.push_back(FakeApp::send(std::string(1, byte)));
    script.push_back(FakeApp::pause(500ms));
  }
  serve(std::move(script));
  auto job = piped({"--version"});
  job.limit = 10s;
  expect_outcome(support::launch(job), {"{\"cli\":\"0.1.0\"}\n", "", 0});
}

// A socket at `path` on which a child process listens as nobody (65534), never answering. Only
// root can make one.
class ForeignListener {
 public:
  explicit ForeignListener(const std::string& path) {
    int report[2];
    int lifeline[2];
    if (::pipe(report) != 0 || ::pipe(lifeline) != 0) return;
    m_child = ::fork();
    if (m_child == 0) {
      ::close(report[0]);
      ::close(lifeline[1]);
      ::_exit(serve(path, report[1], lifeline[0]));
    }
    ::close(report[1]);
    ::close(lifeline[0]);
    m_report = report[0];
    m_lifeline = lifeline[1];
    char ready = 0;
    m_listening = m_child > 0 && ::read(m_report, &ready, 1) == 1;
  }
  ~ForeignListener() { bytes_received(); }
  ForeignListener(const ForeignListener&) = delete;
  ForeignListener& operator=(const ForeignListener&) = delete;

  bool listening() const { return m_listening; }

  // Ends the listener, and gives how many bytes its clients sent it in all.
  std::size_t bytes_received() {
    std::size_t received = 0;
    if (m_lifeline < 0) return received;
    ::close(m_lifeline);
    m_lifeline = -1;
    if (::read(m_report, &received, sizeof received) != sizeof received) received = 0;
    ::close(m_report);
    if (m_child > 0) ::waitpid(m_child, nullptr, 0);
    return received;
  }

 private:
  // The child's part: listen as nobody, say so, and once the lifeline is cut, read what waits.
  static int serve(const std::string& path, int report, int lifeline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      return 1;
    // The system records who listens when listen is called.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(listener, 4) != 0) return 2;
    if (::write(report, "r", 1) != 1) return 3;
    char byte = 0;
    while (::read(lifeline, &byte, 1) > 0) {
    }
    ::fcntl(listener, F_SETFL, O_NONBLOCK);
    std::size_t received = 0;
    for (int client; (client = ::accept(listener, nullptr, nullptr)) >= 0; ::close(client)) {
      char buffer[4096];
      for (ssize_t n; (n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
        received += static_cast<std::size_t>(n);
      }
    }
    return ::write(report, &received, sizeof received) == sizeof received ? 0 : 4;
  }

  pid_t m_child = -1;
  int m_report = -1;
  int m_lifeline = -1;
  bool m_listening = false;
};

TEST_F(AppTest, ListenerOfAnotherUserIsRefusedAndSentNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can run a listener as another user";
  ForeignListener listener(m_socket);
  ASSERT_TRUE(listener.listening());
  expect_outcome(
      olvek({"append", "passport X123"}),
      failed("app_unreachable", "The socket is served by another user, not by Olvek.",
             "Check --socket and OLVEK_SOCKET: the socket must be Olvek's, run by you.", 2));
  expect_outcome(olvek({"--version"}), {"{\"cli\":\"0.1.0\"}\n", "", 0});
  EXPECT_EQ(listener.bytes_received(), 0u);
}

}  // namespace
}  // namespace app_test

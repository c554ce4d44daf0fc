// The built program where connecting itself goes wrong: an empty socket path, an app whose
// queue of connections is full, an app that trickles its greeting.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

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

TEST_F(AppTest, CommandAgainstAFullQueueTimesOut) {
#ifndef __linux__
  GTEST_SKIP() << "only Linux makes a client wait for a full queue; macOS refuses it at once";
#endif
  support::FullQueue queue(m_socket);
  ASSERT_TRUE(queue.filled());
  expect_outcome(olvek({"status"}), failed("timeout", "Olvek didn't answer in time.", busy, 2));
}

TEST_F(AppTest, VersionGivesUpOnAFullQueueWithinItsTime) {
#ifndef __linux__
  GTEST_SKIP() << "only Linux makes a client wait for a full queue; macOS refuses it at once";
#endif
  support::FullQueue queue(m_socket);
  ASSERT_TRUE(queue.filled());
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

}  // namespace
}  // namespace app_test

// Connecting again after a refusal, as macOS needs when the app's queue of connections is full:
// played on every system through the connect call and the pause, which are recorded, never
// slept.
#include "rpc/connect.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "expect_failure.hpp"
#include "rpc/hints.hpp"
#include "support/fake_app.hpp"
#include "support/fake_app_fixture.hpp"

namespace rpc {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using support::FakeApp;

// Connect calls that the app refuses `refusals` times, then made for real; every try and
// pause recorded.
struct Refusing {
  explicit Refusing(int refusals, bool retry = true) : refusals_left(refusals) {
    calls.retry_refused = retry;
    calls.connect = [this](int socket, const sockaddr* address, socklen_t length) {
      ++tries;
      if (refusals_left-- > 0) {
        errno = ECONNREFUSED;
        return -1;
      }
      return ::connect(socket, address, length);
    };
    calls.pause = [this](std::chrono::milliseconds pause) { pauses.push_back(pause); };
  }
  Refusing(const Refusing&) = delete;
  Refusing& operator=(const Refusing&) = delete;

  int refusals_left;
  int tries = 0;
  std::vector<std::chrono::milliseconds> pauses;
  ConnectCalls calls;
};

class ConnectRetry : public support::FakeAppTest {};

TEST_F(ConnectRetry, RefusalThenAcceptanceGoesOn) {
  serve({FakeApp::send("hi")});
  Refusing refusing(1);
  auto connection = connect_to(m_socket, 5s, Clock::now() + 60s, refusing.calls);
  ASSERT_TRUE(connection) << connection.error().message;
  EXPECT_EQ(refusing.tries, 2);
  EXPECT_EQ(refusing.pauses, std::vector{25ms});
  char bytes[2] = {};
  EXPECT_EQ(::read(connection->reader.get(), bytes, sizeof bytes), 2);
  EXPECT_EQ(std::string(bytes, 2), "hi");
}

TEST_F(ConnectRetry, RefusalsThroughoutAreReportedAsBeforeAfterTheLastTry) {
  serve({});
  Refusing refusing(100);
  const auto connection = connect_to(m_socket, 5s, Clock::now() + 60s, refusing.calls);
  ASSERT_FALSE(connection);
  expect_failure(
      connection.error(),
      {"app_unreachable", "Olvek isn't answering: it's closed, or command line access is off.",
       std::string(access_hint)});
  EXPECT_EQ(refusing.tries, 4);
  EXPECT_EQ(refusing.pauses, (std::vector{25ms, 75ms, 150ms}));
  EXPECT_EQ(std::accumulate(refusing.pauses.begin(), refusing.pauses.end(), 0ms), 250ms);
}

TEST_F(ConnectRetry, OnlyARefusedSocketWithTimeLeftIsTriedAgain) {
  std::ofstream(m_dir.path() / "file");
  const std::string file = (m_dir.path() / "file").string();
  struct Case {
    const char* name;
    std::string path;
    bool retry;
    Clock::duration left;
  };
  const Case cases[] = {
      {"where refusals mean nobody listens", m_socket, false, 60s},
      {"no socket at the path", file, true, 60s},
      {"no time for the first pause", m_socket, true, 20ms},
  };
  serve({});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Refusing refusing(100, c.retry);
    const auto connection = connect_to(c.path, 5s, Clock::now() + c.left, refusing.calls);
    ASSERT_FALSE(connection);
    EXPECT_EQ(connection.error().message,
              "Olvek isn't answering: it's closed, or command line access is off.");
    EXPECT_EQ(refusing.tries, 1);
    EXPECT_TRUE(refusing.pauses.empty());
  }
}

}  // namespace
}  // namespace rpc

// Connecting: bounded by the time-out even when the app's queue of connections is full, never
// to an empty path; and the whole session within its own bound.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "expect_failure.hpp"
#include "rpc/hints.hpp"
#include "rpc/session.hpp"
#include "support/fake_app.hpp"
#include "support/fake_app_fixture.hpp"
#include "support/full_queue.hpp"
#include "test_timeouts.hpp"

namespace rpc {
namespace {

using namespace std::chrono_literals;
using support::FakeApp;

void expect_timeout(const std::expected<Session, Failure>& session) {
  ASSERT_FALSE(session);
  expect_failure(session.error(),
                 {"timeout", "Olvek didn't answer in time.", std::string(busy_hint)});
}

// A socket whose queue of connections is full, as an app whose accept loop is stuck.
using SessionFullQueue = support::FullQueueOn<support::FakeAppTest>;

TEST_F(SessionFullQueue, ConnectTimesOut) { expect_timeout(Session::connect(m_socket, timeouts)); }

extern "C" void ignore_signal(int) {}

TEST_F(SessionFullQueue, InterruptedConnectGoesOnForWhatRemains) {
  // A handler without SA_RESTART, so the signal interrupts the waiting connect with EINTR.
  struct sigaction action{};
  action.sa_handler = ignore_signal;
  struct sigaction previous{};
  ASSERT_EQ(::sigaction(SIGALRM, &action, &previous), 0);
  const itimerval once{{0, 0}, {0, 50'000}};
  ASSERT_EQ(::setitimer(ITIMER_REAL, &once, nullptr), 0);
  const auto session = Session::connect(m_socket, timeouts);
  ::sigaction(SIGALRM, &previous, nullptr);
  expect_timeout(session);
}

class SessionConnect : public support::FakeAppTest {};

TEST_F(SessionConnect, EmptyPathReachesNoOne) {
  // Refused as a missing socket file is, before any system call (the program's own test shows
  // that abstract listeners see nothing).
  const auto session = Session::connect("", timeouts);
  ASSERT_FALSE(session);
  expect_failure(
      session.error(),
      {"app_unreachable", "Olvek isn't answering: it's closed, or command line access is off.",
       std::string(access_hint)});
}

TEST_F(SessionConnect, WholeBoundEndsATricklingGreeting) {
  // Each byte well within the time-out of a single read, all of them far beyond the whole.
  const std::string line = FakeApp::reply(1, R"({"protocol":1})");
  std::vector<FakeApp::Step> script{FakeApp::read()};
  for (const char byte : line) {
    script.push_back(FakeApp::send(std::string(1, byte)));
    script.push_back(FakeApp::pause(short_timeout / 4));
  }
  serve(script);
  auto session = Session::connect(m_socket, {short_timeout, short_timeout * 2});
  ASSERT_TRUE(session);
  const auto hello = session->hello();
  ASSERT_FALSE(hello);
  EXPECT_EQ(hello.error().code, "timeout");
}

TEST_F(SessionConnect, NoSingleReadOrWriteOutlastsTheWhole) {
  // The app answers long after the whole bound, yet well within a single read's or write's.
  const auto late = FakeApp::pause(1500ms);
  const std::string greeting = FakeApp::reply(1, R"({"protocol":1})");
  struct Case {
    const char* name;
    std::vector<FakeApp::Step> script;
    std::string text;  // of the first request: long enough to fill the socket's buffers, or none
  };
  const Case cases[] = {
      {"read", {FakeApp::read(), late, FakeApp::send(greeting)}, ""},
      {"write", {late, FakeApp::read(), FakeApp::send(greeting)}, std::string(4 << 20, 'w')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serve(c.script);
    auto session = Session::connect(m_socket, {30s, short_timeout});
    ASSERT_TRUE(session);
    const auto result = session->request("hello", {{"text", c.text}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, "timeout");
  }
}

TEST_F(SessionConnect, WholeBoundLetsAPromptAppAnswer) {
  serve(FakeApp::greeting());
  auto session = Session::connect(m_socket, {2s, 2s});
  ASSERT_TRUE(session);
  const auto hello = session->hello();
  ASSERT_TRUE(hello) << hello.error().message;
  EXPECT_EQ(hello->app_version, "1.4.2");
}

}  // namespace
}  // namespace rpc

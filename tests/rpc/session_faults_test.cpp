// A fault at every byte of the exchange: the app closes, or falls silent, after each byte offset
// of its greeting and of its reply, or writes its reply a few bytes at a time. Every case ends
// with the right result or failure, no signal, and no descriptor left open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "expect_failure.hpp"
#include "rpc/hints.hpp"
#include "rpc/session.hpp"
#include "support/fake_app.hpp"
#include "support/posix.hpp"
#include "support/temp_dir.hpp"

namespace rpc {
namespace {

using namespace std::chrono_literals;
using support::FakeApp;
using support::open_descriptors;

// Long for the cases where the app answers or closes, so a busy machine cannot turn them into
// time-outs; short where the app falls silent.
constexpr auto patient = 5s;
constexpr auto stall_timeout = 50ms;

const std::string greeting_line = FakeApp::reply(1, R"({"appVersion":"1.4.2","protocol":1})");
const std::string result_text = R"({"hits":[{"ref":"a b","text":"\u00e9"}],"total":1})";
const std::string reply_line = FakeApp::reply(2, result_text);

const Failure closed{"app_unreachable", "Olvek closed the connection without answering.",
                     std::string(access_hint)};
const Failure unreadable{"internal", "Olvek sent a reply this olvek can't read.", std::nullopt};
const Failure timed_out{"timeout", "Olvek didn't answer in time.", std::string(busy_hint)};

// What a line cut after `offset` bytes gives when the app then closes: nothing is the hang-up,
// the line without its line feed is still a reply, any other piece is unreadable.
std::optional<Failure> closed_after(std::size_t offset, const std::string& line) {
  if (offset == 0) return closed;
  if (offset + 1 >= line.size()) return std::nullopt;
  return unreadable;
}

// Stalls: the start, the first byte, the middle, and the last three offsets.
std::vector<std::size_t> stall_offsets(const std::string& line) {
  return {0, 1, line.size() / 2, line.size() - 2, line.size() - 1, line.size()};
}

// `bytes` in pieces of `size` bytes, one write each.
std::vector<FakeApp::Step> in_pieces(const std::string& bytes, std::size_t size) {
  std::vector<FakeApp::Step> steps;
  for (std::size_t at = 0; at < bytes.size(); at += size) {
    steps.push_back(FakeApp::send(bytes.substr(at, size)));
  }
  return steps;
}

struct Case {
  std::string name;
  std::vector<FakeApp::Step> script;
  std::chrono::milliseconds timeout;
  std::optional<Failure> greeting_failure;  // none: greeted, then the command's outcome below
  std::optional<Failure> command_failure;   // none: the result text
};

std::vector<Case> cases() {
  std::vector<Case> all;
  const auto after_greeting = [](std::vector<FakeApp::Step> rest) {
    std::vector<FakeApp::Step> script = FakeApp::greeting();
    script.push_back(FakeApp::read());
    script.insert(script.end(), rest.begin(), rest.end());
    return script;
  };
  for (std::size_t k = 0; k <= greeting_line.size(); ++k) {
    all.push_back({"greeting closed after " + std::to_string(k),
                   {FakeApp::read(), FakeApp::send(greeting_line.substr(0, k))},
                   patient,
                   closed_after(k, greeting_line),
                   closed});
  }
  for (std::size_t k = 0; k <= reply_line.size(); ++k) {
    all.push_back({"reply closed after " + std::to_string(k),
                   after_greeting({FakeApp::send(reply_line.substr(0, k))}), patient, std::nullopt,
                   closed_after(k, reply_line)});
  }
  for (const std::size_t k : stall_offsets(greeting_line)) {
    const bool whole = k == greeting_line.size();
    all.push_back({"greeting stalled after " + std::to_string(k),
                   {FakeApp::read(), FakeApp::send(greeting_line.substr(0, k)), FakeApp::stall()},
                   stall_timeout,
                   whole ? std::nullopt : std::optional(timed_out),
                   timed_out});
  }
  for (const std::size_t k : stall_offsets(reply_line)) {
    all.push_back({"reply stalled after " + std::to_string(k),
                   after_greeting({FakeApp::send(reply_line.substr(0, k)), FakeApp::stall()}),
                   stall_timeout, std::nullopt,
                   k == reply_line.size() ? std::nullopt : std::optional(timed_out)});
  }
  for (std::size_t size = 1; size <= 7; ++size) {
    std::vector<FakeApp::Step> script{FakeApp::read()};
    for (auto& step : in_pieces(greeting_line, size)) script.push_back(std::move(step));
    script.push_back(FakeApp::read());
    for (auto& step : in_pieces(reply_line, size)) script.push_back(std::move(step));
    all.push_back(
        {"in pieces of " + std::to_string(size), script, patient, std::nullopt, std::nullopt});
    // Both replies in one stream: the reply's start waits in the store behind the greeting.
    std::vector<FakeApp::Step> ahead{FakeApp::read()};
    for (auto& step : in_pieces(greeting_line + reply_line, size)) ahead.push_back(std::move(step));
    ahead.push_back(FakeApp::read());
    all.push_back({"both replies in pieces of " + std::to_string(size), ahead, patient,
                   std::nullopt, std::nullopt});
  }
  return all;
}

// The greeting, then the command; the first failure ends the exchange as it ends a run.
void play(const std::string& socket, const Case& c) {
  FakeApp app(socket, c.script);
  auto session = Session::connect(socket, {c.timeout, 60s});
  ASSERT_TRUE(session) << session.error().message;
  auto hello = session->hello();
  if (c.greeting_failure) {
    ASSERT_FALSE(hello);
    expect_failure(hello.error(), *c.greeting_failure);
    return;
  }
  ASSERT_TRUE(hello) << hello.error().message;
  EXPECT_EQ(hello->app_version, "1.4.2");
  auto result = session->request("search", {{"query", "a"}});
  if (c.command_failure) {
    ASSERT_FALSE(result);
    expect_failure(result.error(), *c.command_failure);
  } else {
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(result->view(), result_text);
  }
}

TEST(SessionFaults, EveryByteOffsetEndsRightAndReleasesEverything) {
  support::TempDir dir;
  const std::string socket = (dir.path() / "s.sock").string();
  const auto before = open_descriptors();
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    play(socket, c);
    EXPECT_EQ(open_descriptors(), before);
  }
}

}  // namespace
}  // namespace rpc

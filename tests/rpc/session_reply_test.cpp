// Replies at the edges: one larger than the longest line taken, and one the app sent before it
// hung up on a request it did not read to its end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "expect_failure.hpp"
#include "rpc/hints.hpp"
#include "rpc/session.hpp"
#include "support/fake_app.hpp"
#include "support/fake_app_fixture.hpp"

namespace rpc {
namespace {

using namespace std::chrono_literals;
using support::FakeApp;

class SessionReplyTest : public support::FakeAppTest {
 protected:
  // Greets the app playing `script` and sends it one append of `text`. The session is closed
  // before the app is stopped.
  std::expected<ResultText, Failure> append(std::vector<FakeApp::Step> script,
                                            const std::string& text) {
    serve(std::move(script));
    auto session = Session::connect(m_socket, {5s, 60s});
    if (!session) return std::unexpected(session.error());
    if (auto hello = session->hello(); !hello) return std::unexpected(hello.error());
    return session->request("append", {{"text", text}});
  }
};

TEST_F(SessionReplyTest, ReplyLargerThanTheLimitIsRefused) {
  auto script = FakeApp::greeting();
  script.push_back(FakeApp::read());
  script.push_back(FakeApp::send(R"({"id":2,"result":")"));
  script.push_back(FakeApp::flood(std::string(1 << 16, 'x')));
  const auto result = append(std::move(script), "a");
  ASSERT_FALSE(result);
  expect_failure(result.error(),
                 {"internal", "Olvek sent a reply larger than 256 MiB.", std::nullopt});
}

TEST_F(SessionReplyTest, AnswerSentBeforeTheAppHungUpIsTheReply) {
  // The app refuses the request without reading it and closes: the send meets a broken pipe or a
  // reset, and the refusal already waiting is what counts. Far larger than the socket buffers,
  // so the send cannot finish before the app has closed.
  const std::string refusal =
      R"({"code":-32600,"message":"The request line is too long.","data":{"hint":"Shorten it."}})";
  const std::string huge(8 << 20, 'w');
  for (const bool with_line_feed : {true, false}) {
    SCOPED_TRACE(with_line_feed);
    std::string line = FakeApp::error_reply(2, refusal);
    if (!with_line_feed) line.pop_back();
    auto script = FakeApp::greeting();
    script.push_back(FakeApp::send(line));
    const auto result = append(std::move(script), huge);
    ASSERT_FALSE(result);
    expect_failure(result.error(), {"usage", "The request line is too long.", "Shorten it."});
  }
}

TEST_F(SessionReplyTest, HangUpWithoutAnAnswerStaysTheHangUp) {
  // Only a readable reply is taken: a piece of one, or nothing, is the closed connection.
  for (const std::string sent : {"", R"({"error":{"message":)"}) {
    SCOPED_TRACE(sent);
    auto script = FakeApp::greeting();
    script.push_back(FakeApp::send(sent));
    const auto result = append(std::move(script), std::string(8 << 20, 'w'));
    ASSERT_FALSE(result);
    expect_failure(result.error(),
                   {"app_unreachable", "Olvek closed the connection without answering.",
                    std::string(access_hint)});
  }
}

}  // namespace
}  // namespace rpc

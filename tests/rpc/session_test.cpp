#include "rpc/session.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>

#include "expect_failure.hpp"
#include "json/json_reader.hpp"
#include "json/json_scan.hpp"
#include "rpc/hints.hpp"
#include "support/child.hpp"
#include "support/fake_app.hpp"
#include "support/fake_app_fixture.hpp"
#include "support/posix.hpp"
#include "test_timeouts.hpp"

namespace rpc {
namespace {

using namespace std::chrono_literals;
using support::FakeApp;

const std::string access(access_hint);
const std::string busy(busy_hint);
const std::string closed = "Olvek closed the connection without answering.";
const std::string not_answering =
    "Olvek isn't answering: it's closed, or command line access is off.";
const std::string unreadable = "Olvek sent a reply this olvek can't read.";
const std::string mismatch_hint =
    "The command line tool and the app are different versions. Use the olvek that came with "
    "this Olvek.";
constexpr std::size_t sun_path_size = sizeof(sockaddr_un::sun_path);

// Text nested `depth` levels deep: [[[...]]].
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class SessionTest : public support::FakeAppTest {
 protected:
  std::expected<Session, Failure> connect() { return Session::connect(m_socket, timeouts); }
};

TEST_F(SessionTest, ConnectFailsWithTheCauseInTheMessage) {
  // A socket file whose app has quit: bound once, nobody listening any more.
  const std::string stale = (m_dir.path() / "stale.sock").string();
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    stale.copy(address.sun_path, stale.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  std::ofstream(m_dir.path() / "file");
  const std::string too_long = "/tmp/" + std::string(sun_path_size - 5, 'x');
  const std::string with_nul = std::string("/tmp/a\0b", 8);
  const std::string not_utf8 = "/tmp/\xff" + std::string(sun_path_size, 'y');

  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {m_socket, not_answering},
      {stale, not_answering},
      {too_long, "The socket path is too long for this system: " + too_long},
      {with_nul, "The socket path is too long for this system: " + with_nul},
      {not_utf8, "The socket path is too long for this system: /tmp/\uFFFD" +
                     std::string(sun_path_size, 'y')},
      {(m_dir.path() / "file" / "s.sock").string(),
       "Can't connect to Olvek: Not a directory (os error 20)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto session = Session::connect(c.path, timeouts);
    ASSERT_FALSE(session);
    expect_failure(session.error(), {"app_unreachable", c.message, access});
  }
}

TEST_F(SessionTest, PathLengthLimitIsTheAddressField) {
  // With its NUL the path must fit sun_path: one byte shorter than the field is tried.
  const std::string folder = m_dir.path().string() + "/";
  const std::string longest = folder + std::string(sun_path_size - 1 - folder.size(), 'p');
  ASSERT_EQ(longest.size(), sun_path_size - 1);
  {
    FakeApp fits(longest, FakeApp::greeting());
    auto session = Session::connect(longest, timeouts);
    ASSERT_TRUE(session) << session.error().message;
    EXPECT_TRUE(session->hello());
  }
  const std::string at_limit = longest + "p";
  auto session = Session::connect(at_limit, timeouts);
  ASSERT_FALSE(session);
  EXPECT_EQ(session.error().message, "The socket path is too long for this system: " + at_limit);
}

TEST_F(SessionTest, SocketTheUserMayNotOpenIsPermissionDenied) {
  serve({});
  ::chmod(m_dir.path().c_str(), 0755);
  ::chmod(m_socket.c_str(), 0600);
  const std::string expected = "Can't connect to Olvek: Permission denied (os error 13).";
  if (::geteuid() != 0) {
    ::chmod(m_socket.c_str(), 0);
    auto session = connect();
    ASSERT_FALSE(session);
    EXPECT_EQ(session.error().message, expected);
    return;
  }
  // Root may open anything, so the attempt is made by a child that gave up its privileges.
  const support::ChildEnd end = support::run_in_child([this](int pipe) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 3;
    auto session = connect();
    const std::string message = session ? "connected" : session.error().message;
    const bool sent =
        ::write(pipe, message.data(), message.size()) == static_cast<ssize_t>(message.size());
    return sent ? 0 : 4;
  });
  if (WIFEXITED(end.status) && WEXITSTATUS(end.status) == 3)
    GTEST_SKIP() << "cannot drop privileges";
  const std::string& message = end.output;
  EXPECT_EQ(message, expected);
}

TEST_F(SessionTest, GreetingAndRequestGoOutWithIdsOneAndTwo) {
  serve(FakeApp::answering(R"({"ok":true})"));
  auto session = connect();
  ASSERT_TRUE(session);
  auto hello = session->hello();
  ASSERT_TRUE(hello) << hello.error().message;
  EXPECT_EQ(hello->app_version, "1.4.2");
  EXPECT_EQ(hello->protocol, 1u);
  auto result = session->request("search", {{"query", "a\"b\nc \u2192"}});
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_EQ(*result, R"({"ok":true})");
  EXPECT_EQ(app().lines_read(),
            (std::vector<std::string>{
                R"({"id":1,"jsonrpc":"2.0","method":"hello","params":{"protocol":1}})",
                R"({"id":2,"jsonrpc":"2.0","method":"search","params":{"query":"a\"b\nc )"
                "\u2192\"}}"}));
}

TEST_F(SessionTest, GreetingChecksTheProtocol) {
  struct Case {
    std::string result;
    std::optional<Failure> failure;  // none: greeted, with the app version below
    std::string app_version;
  };
  const auto mismatched = [](std::string theirs) {
    return Failure{"protocol_mismatch",
                   "This olvek speaks protocol 1; the running Olvek speaks " + theirs + ".",
                   mismatch_hint};
  };
  const Case cases[] = {
      {R"({"protocol":1,"appVersion":"2.0.1"})", std::nullopt, "2.0.1"},
      {R"({"protocol":1,"appVersion":5})", std::nullopt, "unknown"},
      {R"({"protocol":1})", std::nullopt, "unknown"},
      {R"({"protocol":1,"appVersion":"2.0.1","uptime":[1e400]})", std::nullopt, "2.0.1"},
      {R"({"protocol":2})", mismatched("2"), ""},
      {R"({})", mismatched("0"), ""},
      {R"("protocol")", mismatched("0"), ""},
      {R"({"protocol":-1})", mismatched("0"), ""},
      {R"({"protocol":1.0})", mismatched("0"), ""},
      {R"({"protocol":1e0})", mismatched("0"), ""},
      {R"({"protocol":"1"})", mismatched("0"), ""},
      {R"({"protocol":1e400})", mismatched("0"), ""},
      {R"({"protocol":18446744073709551615})", mismatched("18446744073709551615"), ""},
      {R"({"protocol":18446744073709551616})", mismatched("0"), ""},
      {R"([1])", mismatched("0"), ""},
      // The later of duplicate members counts.
      {R"({"protocol":1,"protocol":2})", mismatched("2"), ""},
      {R"({"protocol":2,"appVersion":"x","protocol":1,"appVersion":"y"})", std::nullopt, "y"},
      {R"({"protocol":1,"appVersion":"a\u00e9\ud800\n"})", std::nullopt, "a\u00e9\ufffd\n"},
      {R"({"\u0070rotocol":1,"x":)" + nested(126) + "}", std::nullopt, "unknown"},
      {R"({"protocol":1,"x":)" + nested(127) + "}",
       Failure{"internal", "Olvek sent an unreadable hello.", std::nullopt}, ""},
      {nested(200), Failure{"internal", "Olvek sent an unreadable hello.", std::nullopt}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    serve({FakeApp::read(), FakeApp::send(FakeApp::reply(1, c.result))});
    auto session = connect();
    ASSERT_TRUE(session);
    auto hello = session->hello();
    if (c.failure) {
      ASSERT_FALSE(hello);
      expect_failure(hello.error(), *c.failure);
    } else {
      ASSERT_TRUE(hello) << hello.error().message;
      EXPECT_EQ(hello->app_version, c.app_version);
    }
  }
}

// The command's reply line, as the app sends it after a normal greeting.
struct ReplyCase {
  std::string line;
  std::expected<std::string, Failure> outcome;
};

// A result within the reader's depth comes with the tape of its line, on which the result's node
// is the value where the result's text starts; a deeper one comes without.
void expect_result_node(const ResultText& result, const std::optional<LineTape>& tape) {
  const auto depth = json::scan_json(result.view(), {});
  ASSERT_TRUE(depth);
  ASSERT_EQ(tape.has_value(), *depth <= static_cast<std::size_t>(json::max_depth));
  if (!tape) return;
  const json::TapeNode& node = tape->nodes[tape->result];
  const std::size_t start = node.kind == json::TapeNode::Kind::string ? node.begin - 1 : node.begin;
  EXPECT_EQ(result.line().substr(start, result.view().size()), result.view());
  EXPECT_EQ(result.line().data() + start, result.view().data());
}

TEST_F(SessionTest, ReplyGivesTheExactResultTextOrTheAppsFailure) {
  const auto failed = [](std::string code, std::string message,
                         std::optional<std::string> hint = std::nullopt) {
    return std::unexpected(Failure{std::move(code), std::move(message), std::move(hint)});
  };
  const auto unread = failed("internal", unreadable);
  const std::string page_error =
      R"({"code":-32000,"message":"No page \"x\".","data":{"code":"page_not_found",)"
      R"("hint":"Run: olvek pages"}})";
  const ReplyCase cases[] = {
      // The result's own spacing and member order, without the whitespace around it.
      {"{\"id\":2,\"result\": {\"b\":1, \"a\":2} }\n", R"({"b":1, "a":2})"},
      {"{\"result\":[1,2.50,\"\u00e9\"],\"id\":2}\r\n", R"([1,2.50,"é"])"},
      {" \t{\"id\":2,\"result\":null}", "null"},  // ended by closing, no line feed
      {R"({"id":2,"result":1,"result":"later"})"
       "\n",
       R"("later")"},
      {"{\"id\":2,\"result\":" + nested(10000) + "}\n", nested(10000)},
      // Not a readable success reply.
      {"\n", unread},
      {"{\"id\":2,\"result\":1}{\"id\":2,\"result\":1}\n", unread},
      {"[1]\n", unread},
      {"{\"id\":2,\"result\":1} x\n", unread},
      {"{\"id\":3,\"result\":1}\n", unread},
      {"{\"id\":\"2\",\"result\":1}\n", unread},
      {"{\"id\":2.0,\"result\":1}\n", unread},
      {"{\"result\":1}\n", unread},
      {"{\"id\":2}\n", unread},
      {"{\"id\":2e400,\"result\":1}\n", unread},
      {"{\"id\":2,\"result\":\"\xff\"}\n",
       failed("internal", "Socket error: stream did not contain valid UTF-8.")},
      // Error replies, whatever the id and result say.
      {FakeApp::error_reply(2, page_error),
       failed("page_not_found", "No page \"x\".", "Run: olvek pages")},
      {FakeApp::error_reply(9, page_error),
       failed("page_not_found", "No page \"x\".", "Run: olvek pages")},
      {R"({"error":{"code":1,"message":"m"},"result":1,"id":2})"
       "\n",
       failed("internal", "m")},
      {FakeApp::error_reply(2, "null"), failed("internal", "Olvek reported an error.")},
      {FakeApp::error_reply(2, R"("broken")"), failed("internal", "Olvek reported an error.")},
      {FakeApp::error_reply(2, R"({"code":-32601,"message":"No method."})"),
       failed("usage", "No method.")},
      {FakeApp::error_reply(2, R"({"code":-32700,"message":""})"), failed("usage", "")},
      {FakeApp::error_reply(2, R"({"code":-32603,"message":"Boom."})"),
       failed("internal", "Boom.")},
      {FakeApp::error_reply(2, R"({"code":-32601.0,"message":"m"})"), failed("internal", "m")},
      {FakeApp::error_reply(2, R"({"code":-1e400,"message":"m","data":{"code":"page_not_found",)"
                               R"("line":1e400}})"),
       failed("page_not_found", "m")},
      {FakeApp::error_reply(2, R"({"code":1e400,"message":"m"})"), failed("internal", "m")},
      {FakeApp::error_reply(2, R"({"code":-32601,"message":5,"hint":"h"})"),
       failed("usage", "Olvek reported an error.")},
      {FakeApp::error_reply(2, R"({"message":"m","data":{"code":"","hint":7}})"), failed("", "m")},
      {FakeApp::error_reply(2, R"({"message":"m","data":{"code":"stopped_by_user"}})"),
       failed("stopped_by_user", "m")},
      {FakeApp::error_reply(2, R"({"message":"m","data":"page_not_found"})"),
       failed("internal", "m")},
      {FakeApp::error_reply(2, R"({"message":"m","data":{"code":"protocol_mismatch",)"
                               R"("appProtocol":3,"hint":"h"}})"),
       failed("protocol_mismatch", "This olvek speaks protocol 1; the running Olvek speaks 3.",
              mismatch_hint)},
      {FakeApp::error_reply(2, R"({"data":{"code":"protocol_mismatch","appProtocol":-3}})"),
       failed("protocol_mismatch",
              "This olvek speaks protocol 1; the running Olvek speaks a different one.",
              mismatch_hint)},
      {FakeApp::error_reply(2, "{\"data\":" + nested(200) + "}"), unread},
  };
  // Putting the line on a tape changes no outcome.
  for (const bool with_tape : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.line + (with_tape ? " with a tape" : ""));
      auto script = FakeApp::greeting();
      script.push_back(FakeApp::read());
      script.push_back(FakeApp::send(c.line));
      serve(std::move(script));
      auto session = connect();
      ASSERT_TRUE(session);
      ASSERT_TRUE(session->hello());
      std::optional<LineTape> tape;
      auto result = session->request("status", {}, with_tape ? &tape : nullptr);
      if (c.outcome) {
        ASSERT_TRUE(result) << result.error().message;
        EXPECT_EQ(*result, *c.outcome);
        if (with_tape) expect_result_node(*result, tape);
      } else {
        ASSERT_FALSE(result);
        expect_failure(result.error(), c.outcome.error());
      }
    }
  }
}

TEST_F(SessionTest, ReplyLinesOfAnyLengthAndInPieces) {
  // Bytes past a line feed are the start of the next reply; a line crosses many buffer refills.
  const std::string big = "\"" + std::string(100'000, 'z') + "\"";
  const std::string command_reply = FakeApp::reply(2, big);
  serve({FakeApp::read(),
         FakeApp::send(FakeApp::reply(1, R"({"protocol":1})") + command_reply.substr(0, 9000)),
         FakeApp::pause(20ms), FakeApp::send(command_reply.substr(9000)), FakeApp::read()});
  auto session = connect();
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->hello());
  auto result = session->request("read", {});
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_EQ(*result, big);
}

TEST_F(SessionTest, ReplyThatTricklesInWithinTheTimeoutIsWaitedFor) {
  // Each piece comes within the time-out, the whole takes longer than it.
  const std::string line = FakeApp::reply(1, R"({"protocol":1})");
  std::vector<FakeApp::Step> script{FakeApp::read()};
  for (char byte : line.substr(0, 6)) {
    script.push_back(FakeApp::send(std::string(1, byte)));
    script.push_back(FakeApp::pause(short_timeout / 4));
  }
  script.push_back(FakeApp::send(line.substr(6)));
  serve(std::move(script));
  auto session = connect();
  ASSERT_TRUE(session);
  EXPECT_TRUE(session->hello());
}

TEST_F(SessionTest, AppThatHangsUpOrStallsIsReportedNotFatal) {
  // A write into a closed connection must come back as an error: this process keeps SIGPIPE's
  // default action, so a missing MSG_NOSIGNAL would end it.
  struct Case {
    const char* name;
    std::vector<FakeApp::Step> script;
    Failure failure;
  };
  const Failure closed_failure{"app_unreachable", closed, access};
  const Failure timeout_failure{"timeout", "Olvek didn't answer in time.", busy};
  const Case cases[] = {
      {"close after accept", {}, closed_failure},
      {"close after reading", {FakeApp::read()}, closed_failure},
      {"stall before reading", {FakeApp::stall()}, timeout_failure},
      {"stall after reading", {FakeApp::read(), FakeApp::stall()}, timeout_failure},
      {"half a line, then stall",
       {FakeApp::read(), FakeApp::send("{\"id\":1,"), FakeApp::stall()},
       timeout_failure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serve(c.script);
    auto session = connect();
    ASSERT_TRUE(session);
    auto hello = session->hello();
    ASSERT_FALSE(hello);
    expect_failure(hello.error(), c.failure);
  }
}

TEST_F(SessionTest, WriteToAClosedConnectionIsBrokenPipe) {
  serve(FakeApp::greeting());
  auto session = connect();
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->hello());
  app().wait_closed();
  auto result = session->request("status", {});
  ASSERT_FALSE(result);
  expect_failure(result.error(), {"app_unreachable", closed, access});
}

TEST_F(SessionTest, WriteThatCannotProceedTimesOut) {
  // The app never reads, so a request far larger than the socket buffers blocks the write.
  serve({FakeApp::stall()});
  auto session = connect();
  ASSERT_TRUE(session);
  auto result = session->request("append", {{"text", std::string(2 << 20, 'w')}});
  ASSERT_FALSE(result);
  expect_failure(result.error(), {"timeout", "Olvek didn't answer in time.", busy});
}

TEST_F(SessionTest, EveryRequestTakesTheNextIdEvenAfterAFailure) {
  serve({FakeApp::read(), FakeApp::send(FakeApp::error_reply(1, R"({"message":"no"})")),
         FakeApp::read(), FakeApp::send(FakeApp::reply(2, "7"))});
  auto session = connect();
  ASSERT_TRUE(session);
  EXPECT_FALSE(session->request("status", {}));
  auto second = session->request("status", {});
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_EQ(*second, "7");
  ASSERT_EQ(app().lines_read().size(), 2u);
  EXPECT_EQ(app().lines_read()[1], R"({"id":2,"jsonrpc":"2.0","method":"status","params":{}})");
}

using support::open_descriptors;

TEST_F(SessionTest, DescriptorsAreClosedOnExecAndReleasedOnEveryRoad) {
  const auto before = open_descriptors();
  {
    serve(FakeApp::answering("1"));
    auto session = connect();
    ASSERT_TRUE(session);
    // The fake app's thread marks its connection close-on-exec just after accepting it; the
    // listing waits for that, so only the session's own descriptors can be found wanting.
    while (!app().accepted()) std::this_thread::yield();
    std::size_t added = 0;
    for (const auto& [fd, cloexec] : open_descriptors()) {
      if (before.contains(fd)) continue;
      ++added;
      EXPECT_TRUE(cloexec) << "descriptor " << fd;
    }
    EXPECT_GE(added, 2u);  // at least the session's reader and writer
    ASSERT_TRUE(session->hello());
    ASSERT_TRUE(session->request("status", {}));
  }
  for (auto script : {std::vector{FakeApp::stall()}, std::vector<FakeApp::Step>{}}) {
    serve(script);
    auto session = connect();
    ASSERT_TRUE(session);
    EXPECT_FALSE(session->hello());
  }
  m_app.reset();
  EXPECT_FALSE(connect());
  EXPECT_FALSE(Session::connect(std::string(sun_path_size, 'x'), timeouts));
  EXPECT_EQ(open_descriptors(), before);
}

TEST(IoFailure, ClassifiesTheError) {
  struct Case {
    IoError error;
    Failure failure;
  };
  const Case cases[] = {
      {{ECONNRESET, {}}, {"app_unreachable", closed, access}},
      {{EPIPE, {}}, {"app_unreachable", closed, access}},
      {{EAGAIN, {}}, {"timeout", "Olvek didn't answer in time.", busy}},
      {{EWOULDBLOCK, {}}, {"timeout", "Olvek didn't answer in time.", busy}},
      {{ETIMEDOUT, {}}, {"timeout", "Olvek didn't answer in time.", busy}},
      {{EACCES, {}}, {"internal", "Socket error: Permission denied (os error 13).", std::nullopt}},
      {short_write, {"internal", "Socket error: failed to write whole buffer.", std::nullopt}},
      {not_utf8, {"internal", "Socket error: stream did not contain valid UTF-8.", std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error.number);
    expect_failure(io_failure(c.error), c.failure);
  }
}

}  // namespace
}  // namespace rpc

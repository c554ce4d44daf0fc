// App commands that fail: where the socket is, reaching the app, and what it answers.
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "app_fixture.hpp"

namespace app_test {
namespace {

const std::string not_answering =
    "Olvek isn't answering: it's closed, or command line access is off.";
const std::string closed = "Olvek closed the connection without answering.";
const std::string mismatch_hint =
    "The command line tool and the app are different versions. Use the olvek that came with "
    "this Olvek.";

// The greeting answered, then the command's request read and answered with `reply`.
std::vector<FakeApp::Step> replying(std::string reply) {
  auto script = FakeApp::greeting();
  script.push_back(FakeApp::read());
  script.push_back(FakeApp::send(std::move(reply)));
  return script;
}

TEST_F(AppTest, FailuresOfTheConnectionAndTheReply) {
  struct Case {
    const char* name;
    std::optional<std::vector<FakeApp::Step>> script;  // none: nothing listens
    Outcome outcome;
    std::size_t lines;  // request lines the app read
  };
  const Case cases[] = {
      {"no app", std::nullopt, failed("app_unreachable", not_answering, access, 2), 0},
      // Not killed by SIGPIPE (exit 141): the broken pipe is an error like any other.
      {"close after accept", std::vector<FakeApp::Step>{},
       failed("app_unreachable", closed, access, 2), 0},
      {"close after the greeting", FakeApp::greeting(),
       failed("app_unreachable", closed, access, 2), 1},
      {"close after reading the request",
       [] {
         auto s = FakeApp::greeting();
         s.push_back(FakeApp::read());
         return s;
       }(),
       failed("app_unreachable", closed, access, 2), 2},
      {"unreadable hello",
       std::vector{FakeApp::read(),
                   FakeApp::send(FakeApp::reply(1, std::string(200, '[') + std::string(200, ']')))},
       failed("internal", "Olvek sent an unreadable hello.", std::nullopt, 5), 1},
      {"other protocol",
       std::vector{FakeApp::read(), FakeApp::send(FakeApp::reply(1, R"({"protocol":2})"))},
       failed("protocol_mismatch", "This olvek speaks protocol 1; the running Olvek speaks 2.",
              mismatch_hint, 2),
       1},
      {"wrong id", replying(FakeApp::reply(3, "{}")),
       failed("internal", "Olvek sent a reply this olvek can't read.", std::nullopt, 5), 2},
      {"empty line", replying("\n"),
       failed("internal", "Olvek sent a reply this olvek can't read.", std::nullopt, 5), 2},
      {"not UTF-8", replying("{\"id\":2,\"result\":\"\xc3\x28\"}\n"),
       failed("internal", "Socket error: stream did not contain valid UTF-8.", std::nullopt, 5), 2},
      {"app's own failure",
       replying(FakeApp::error_reply(
           2, R"({"code":-32000,"message":"No page named x.","data":{"code":"page_not_found",)"
              R"("hint":"Run: olvek pages"}})")),
       failed("page_not_found", "No page named x.", "Run: olvek pages", 4), 2},
      {"unknown method", replying(FakeApp::error_reply(2, R"({"code":-32601,"message":"No."})")),
       failed("usage", "No.", std::nullopt, 1), 2},
      {"stopped by the user",
       replying(
           FakeApp::error_reply(2, R"({"message":"Stopped.","data":{"code":"stopped_by_user"}})")),
       failed("stopped_by_user", "Stopped.", std::nullopt, 6), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_app.reset();
    if (c.script) serve(*c.script);
    expect_outcome(olvek({"status"}), c.outcome);
    if (m_app) {
      EXPECT_EQ(app().lines_read().size(), c.lines);
    }
  }
}

TEST_F(AppTest, TextFormatReportsOnStandardErrorOnly) {
  serve(replying(
      FakeApp::error_reply(2, R"({"message":"Gone.","data":{"code":"block_not_found"}})")));
  expect_outcome(olvek({"--text", "delete", "c41d"}), {"", "olvek: Gone.\n", 4});
}

TEST_F(AppTest, WhereTheSocketIs) {
  // Two apps, each answering with its own name, show which path was taken.
  const auto home = m_dir.path() / "home";
  const auto data = home / "Library" / "Application Support";
  std::filesystem::create_directories(data / "olvek" / "cli");
  std::filesystem::create_directories(data / "olvek-dev" / "cli");
  const std::string flag_socket = (m_dir.path() / "flag.sock").string();

  struct Case {
    Words args;
    bool with_variable;  // OLVEK_SOCKET set to the fixture's socket
    bool with_home;
    Outcome outcome;
  };
  const Case cases[] = {
      {{"--socket", flag_socket, "status"}, true, true, {"\"flag\"\n", "", 0}},
      {{"status"}, true, false, {"\"variable\"\n", "", 0}},
      {{"status"}, false, true, {"\"default\"\n", "", 0}},
      {{"--dev", "status"}, true, true, {"\"dev\"\n", "", 0}},
      {{"--socket", flag_socket, "--dev", "status"},
       true,
       true,
       failed("usage", "--socket and --dev both pick the socket; give one.", "Run: olvek --help",
              1)},
      {{"status"},
       false,
       false,
       failed("app_unreachable", "Can't find Olvek's data folder: HOME isn't set.", access, 2)},
      {{"--dev", "status"},
       true,
       false,
       failed("app_unreachable", "Can't find Olvek's data folder: HOME isn't set.", access, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    FakeApp flag(flag_socket, FakeApp::answering("\"flag\""));
    FakeApp variable(m_socket, FakeApp::answering("\"variable\""));
    FakeApp normal(data / "olvek" / "cli" / "cli.sock", FakeApp::answering("\"default\""));
    FakeApp dev(data / "olvek-dev" / "cli" / "cli.sock", FakeApp::answering("\"dev\""));
    auto job = piped(c.args);
    if (!c.with_variable) job.env.erase("OLVEK_SOCKET");
    if (!c.with_home) job.env.erase("HOME");
    expect_outcome(support::launch(job), c.outcome);
  }
}

TEST_F(AppTest, SocketPathLimitIsTheAddressField) {
  const std::string folder = m_dir.path().string() + "/";
  const std::string longest =
      folder + std::string(sizeof(sockaddr_un::sun_path) - 1 - folder.size(), 'p');
  FakeApp fits(longest, FakeApp::answering("1"));
  expect_outcome(olvek({"--socket", longest, "status"}), {"1\n", "", 0});
  const std::string too_long = longest + "p";
  expect_outcome(olvek({"--socket", too_long, "status"}),
                 failed("app_unreachable",
                        "The socket path is too long for this system: " + too_long, access, 2));
}

TEST_F(AppTest, SocketTheUserMayNotOpen) {
  serve({});
  ::chmod(m_dir.path().c_str(), 0755);
  auto job = piped({"status"});
  if (::geteuid() == 0) {
    // Root opens anything, so the program runs as nobody.
    if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to drop privileges";
    ::chmod(m_socket.c_str(), 0600);
    job.args = {"--reuid=65534", "--regid=65534", "--clear-groups", job.program, "status"};
    job.program = "/usr/bin/setpriv";
  } else {
    ::chmod(m_socket.c_str(), 0);
  }
  expect_outcome(support::launch(job),
                 failed("app_unreachable",
                        "Can't connect to Olvek: Permission denied (os error 13).", access, 2));
}

// The one run that waits out the product's own time-out.
TEST_F(AppTest, SilentAppTimesOutAfterTwelveSeconds) {
  auto script = FakeApp::greeting();
  script.push_back(FakeApp::read());
  script.push_back(FakeApp::stall());
  serve(std::move(script));
  const auto started = std::chrono::steady_clock::now();
  expect_outcome(olvek({"status"}), failed("timeout", "Olvek didn't answer in time.", busy, 2));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(12));
}

}  // namespace
}  // namespace app_test

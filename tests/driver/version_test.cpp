// The built program's --version against a stand-in app: it never fails and never waits long.
#include <gtest/gtest.h>

#include "support/fake_app.hpp"
#include "support/launch.hpp"
#include "support/temp_dir.hpp"

namespace driver {
namespace {

using support::FakeApp;

support::Result version(const std::string& socket, bool terminal) {
  support::Launch launch;
  launch.args = {"--version", "--socket", socket};
  launch.stdout_terminal = terminal;
  // Killed long before a command's 12-second time-out, so only the short one can pass.
  launch.limit = std::chrono::seconds(8);
  return support::launch(launch);
}

struct Case {
  const char* name;
  std::vector<FakeApp::Step> script;
  std::string json;
  std::string text;
};

TEST(Version, NamesTheAppOnlyWhenItAnswersInOurProtocol) {
  const std::string alone_json = "{\"cli\":\"0.1.0\"}\n";
  const std::string alone_text = "olvek 0.1.0\n";
  const std::string mismatch =
      R"({"code":-32000,"message":"x","data":{"code":"protocol_mismatch","appProtocol":2}})";
  const Case cases[] = {
      {"answering", FakeApp::greeting(),
       "{\"cli\":\"0.1.0\",\"appVersion\":\"1.4.2\",\"protocol\":1}\n",
       "olvek 0.1.0\nOlvek app 1.4.2, protocol 1\n"},
      {"other protocol",
       {FakeApp::read(), FakeApp::send(FakeApp::reply(1, R"({"appVersion":"9.0","protocol":2})"))},
       alone_json,
       alone_text},
      {"refuses our protocol",
       {FakeApp::read(), FakeApp::send(FakeApp::error_reply(1, mismatch))},
       alone_json,
       alone_text},
      {"hangs up", {FakeApp::read()}, alone_json, alone_text},
  };
  for (const auto& c : cases) {
    for (const bool terminal : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (terminal ? " in a terminal" : " piped"));
      support::TempDir temp;
      const std::string socket = (temp.path() / "s").string();
      FakeApp app(socket, c.script);
      const auto r = version(socket, terminal);
      EXPECT_EQ(r.out, terminal ? c.text : c.json);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.exit_code, 0);
      ASSERT_EQ(app.lines_read().size(), 1u);
      EXPECT_EQ(app.lines_read()[0],
                R"({"id":1,"jsonrpc":"2.0","method":"hello","params":{"protocol":1}})");
    }
  }
}

TEST(Version, ClosedAppOrNoSocketGivesTheToolsVersionAlone) {
  support::TempDir temp;
  const struct {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
  } cases[] = {
      {{"--version", "--socket", (temp.path() / "none").string()}, {}},
      {{"--version"}, {}},  // no HOME, so no socket path at all
      {{"--version", "--dev", "--socket", "/tmp/x"}, {{"HOME", temp.path().string()}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    support::Launch launch;
    launch.args = c.args;
    launch.env = c.env;
    auto r = support::launch(launch);
    EXPECT_EQ(r.out, "{\"cli\":\"0.1.0\"}\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
    launch.stdout_terminal = true;
    r = support::launch(launch);
    EXPECT_EQ(r.out, "olvek 0.1.0\n");
    EXPECT_EQ(r.exit_code, 0);
  }
}

TEST(Version, SilentAppIsGivenUpOnAfterTwoSeconds) {
  support::TempDir temp;
  const std::string socket = (temp.path() / "s").string();
  FakeApp app(socket, {FakeApp::read(), FakeApp::stall()});
  const auto r = version(socket, false);
  EXPECT_EQ(r.out, "{\"cli\":\"0.1.0\"}\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
}  // namespace driver

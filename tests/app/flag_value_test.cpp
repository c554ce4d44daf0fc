// The built program where a flag's value looks like a global flag: a note title, cursor or ref
// written as a separate word never picks the socket, the output format or the dev app.
#include "app_fixture.hpp"

namespace app_test {
namespace {

// A second listener where a value read as --socket would send the request.
class FlagValueTest : public AppTest {
 protected:
  std::string m_evil = (m_dir.path() / "evil.sock").string();
};

TEST_F(FlagValueTest, ValueLikeAGlobalFlagIsSentAsTheValue) {
  struct Case {
    Words args;
    std::string params;  // of the request the app at OLVEK_SOCKET reads
  };
  const Case cases[] = {
      {{"append", "secret", "--page", "--socket=" + m_evil},
       R"({"page":"--socket=)" + m_evil + R"(","text":"secret"})"},
      {{"append", "secret", "--page", "--socket", m_evil},
       R"({"page":"--socket","text":"secret )" + m_evil + R"("})"},
      {{"append", "x", "--under", "--dev"}, R"({"text":"x","under":"--dev"})"},
      {{"search", "q", "--cursor", "--json"}, R"({"cursor":"--json","query":"q"})"},
      {{"set", "c41d", "t", "--if-updated", "--text"},
       R"({"ifUpdated":"--text","target":"c41d",)"
       R"("text":"t"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    FakeApp evil(m_evil, FakeApp::answering("\"evil\""));
    serve(FakeApp::answering("\"ours\""));
    // Piped, so JSON: a value of --text taken as the flag would have printed no document.
    expect_outcome(olvek(c.args), {"\"ours\"\n", "", 0});
    ASSERT_EQ(app().lines_read().size(), 2u);
    const std::string method = c.args.front();
    EXPECT_EQ(app().lines_read()[1],
              R"({"id":2,"jsonrpc":"2.0","method":")" + method + R"(","params":)" + c.params + "}");
    EXPECT_FALSE(evil.accepted());
  }
}

TEST_F(FlagValueTest, VersionAfterSuchAValueAsksOurApp) {
  FakeApp evil(m_evil, FakeApp::greeting());
  serve(FakeApp::greeting());
  expect_outcome(olvek({"--page", "--socket=" + m_evil, "--version"}),
                 {R"({"cli":"0.1.0","appVersion":"1.4.2","protocol":1})"
                  "\n",
                  "", 0});
  EXPECT_TRUE(app().accepted());
  EXPECT_FALSE(evil.accepted());
}

TEST_F(FlagValueTest, UsageErrorTakesItsFormatFromTheRealFlagsOnly) {
  const std::string message = "--cursor doesn't apply to \"olvek status\".";
  const std::string hint = "Run: olvek status --help";
  const Outcome as_json = failed("usage", message, hint, 1);
  const Outcome as_text{"", as_json.err, 1};
  const struct {
    Words args;
    bool terminal;
    Outcome outcome;
  } cases[] = {
      {{"status", "--cursor", "--text"}, false, as_json},
      {{"status", "--cursor", "--json"}, true, as_text},
      {{"status", "--cursor", "--text", "--json"}, true, as_json},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto job = piped(c.args);
    job.stdout_terminal = c.terminal;
    expect_outcome(support::launch(job), c.outcome);
  }
}

}  // namespace
}  // namespace app_test

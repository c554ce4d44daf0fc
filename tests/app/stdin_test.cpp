// The text "-" of append and set, read from standard input before the app is contacted.
#include "app_fixture.hpp"

namespace app_test {
namespace {

TEST_F(AppTest, DashReadsTheTextFromStdin) {
  struct Case {
    Words args;
    std::string input;
    std::string params;  // of the command's request
  };
  const Case cases[] = {
      {{"append", "-"}, "a\n\n", R"({"text":"a\n"})"},
      {{"append", "-"}, "  two\r\nlines\r\n", R"({"text":"  two\r\nlines"})"},
      {{"append", "-"}, "ends in\r", R"({"text":"ends in\r"})"},
      {{"append", "-", "--page", "p"}, "x", R"({"page":"p","text":"x"})"},
      {{"set", "c41d", "-"},
       "new \u2192 text\n",
       R"({"target":"c41d","text":"new )"
       "\u2192"
       R"( text"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + testing::PrintToString(c.input));
    serve(FakeApp::answering("{}"));
    expect_outcome(olvek(c.args, c.input), {"{}\n", "", 0});
    EXPECT_EQ(app().lines_read(),
              (Words{hello_line, R"({"id":2,"jsonrpc":"2.0","method":")" + c.args[0] +
                                     R"(","params":)" + c.params + "}"}));
  }
}

TEST_F(AppTest, StdinThatGivesNoTextStopsBeforeConnecting) {
  struct Case {
    Words args;
    std::string input;
    bool terminal;
    Outcome outcome;
  };
  const Case cases[] = {
      {{"append", "-"},
       "",
       true,
       failed("usage", "- reads the text from stdin, but stdin is a terminal.",
              R"(Pipe the text in: echo "..." | olvek append -)", 1)},
      {{"set", "c41d", "-"},
       "\r\n",
       false,
       failed("usage", "No text on stdin.", "Run: olvek set --help", 1)},
      {{"set", "c41d", "-"},
       " \t\u3000\n",
       false,
       failed("usage", "No text on stdin.", "Run: olvek set --help", 1)},
      {{"append", "-"},
       "",
       false,
       failed("usage", "No text on stdin.", "Run: olvek append --help", 1)},
      {{"append", "-"},
       "caf\xe9\n",
       false,
       failed("usage", "Couldn't read stdin: stream did not contain valid UTF-8.",
              "Pass the text as UTF-8.", 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + testing::PrintToString(c.input));
    serve(FakeApp::answering("{}"));
    auto job = piped(c.args, c.input);
    job.stdin_terminal = c.terminal;
    const auto run = support::launch(job);
    EXPECT_EQ(run.exit_code, c.outcome.exit_code);
    EXPECT_EQ(run.err, c.outcome.err);
    EXPECT_EQ(run.out, c.outcome.out);
    EXPECT_FALSE(app().accepted());
  }
}

TEST_F(AppTest, StdinIsReadAfterTheSocketIsFoundAndBeforeTheAppIsReached) {
  // A socket-location failure wins over a terminal on stdin.
  auto job = piped({"--socket", "/tmp/x.sock", "--dev", "append", "-"});
  job.stdin_terminal = true;
  expect_outcome(support::launch(job),
                 failed("usage", "--socket and --dev both pick the socket; give one.",
                        "Run: olvek --help", 1));
  // With nothing listening, a bad text is still found first: stdin was read before connecting.
  expect_outcome(olvek({"append", "-"}, "\xff"),
                 failed("usage", "Couldn't read stdin: stream did not contain valid UTF-8.",
                        "Pass the text as UTF-8.", 1));
  expect_outcome(
      olvek({"append", "-"}, "fine\n"),
      failed("app_unreachable",
             "Olvek isn't answering: it's closed, or command line access is off.", access, 2));
}

}  // namespace
}  // namespace app_test

// The built program on the paths that need no app: format choice, usage errors, no command, help.
#include <gtest/gtest.h>

#include "args/help.hpp"
#include "support/launch.hpp"

namespace driver {
namespace {

using Words = std::vector<std::string>;

support::Result cli(Words words, bool terminal, std::optional<std::string> argv0 = {}) {
  support::Launch job;
  job.args = std::move(words);
  job.stdout_terminal = terminal;
  job.argv0 = std::move(argv0);
  job.env = {{"HOME", "/nonexistent"}};
  return support::launch(job);
}

std::string error_doc(std::string_view message, std::string_view hint) {
  return "{\"error\":{\"code\":\"usage\",\"message\":\"" + std::string(message) + "\",\"hint\":\"" +
         std::string(hint) + "\"}}\n";
}

struct Case {
  Words words;
  bool terminal;
  std::string out;
  std::string err;
  int exit_code;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words) + (c.terminal ? " in a terminal" : " piped"));
    const auto r = cli(c.words, c.terminal);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.exit_code, c.exit_code);
  }
}

TEST(Cli, NoCommand) {
  const std::string usage(args::short_usage());
  const std::string doc = error_doc("No command given.", "Run: olvek --help");
  expect_cases({
      {{}, false, doc, usage, 1},
      {{}, true, "", usage, 1},
      {{"--json"}, true, doc, usage, 1},
      {{"--text"}, false, "", usage, 1},
      {{"--socket", "/tmp/s", "--"}, false, doc, usage, 1},
  });
}

TEST(Cli, HelpIsPlainTextInBothFormats) {
  const std::string general(args::general_help());
  const std::string search(args::command_help(args::Command::Search));
  const std::string skill(args::command_help(args::Command::Skill));
  expect_cases({
      {{"--help"}, false, general, "", 0},
      {{"--help"}, true, general, "", 0},
      {{"--json", "nope", "-h"}, false, general, "", 0},
      {{"search", "-h"}, false, search, "", 0},
      {{"search", "-h"}, true, search, "", 0},
      {{"--frob", "search", "--limit", "x", "--help"}, false, search, "", 0},
      {{"skill", "install", "--help"}, false, skill, "", 0},
  });
}

TEST(Cli, UsageErrorsInTheChosenFormat) {
  const std::string no_command = "No command given.";
  const std::string frob = "Unknown flag \\\"--frob\\\".";
  const std::string frob_hint =
      "Run: olvek --help. To search for text starting with -, put -- before it: olvek search -- "
      "\\\"-word\\\"";
  const std::string frob_line =
      "olvek: Unknown flag \"--frob\". Run: olvek --help. To search for text starting with -, put "
      "-- before it: olvek search -- \"-word\"\n";
  const std::string ids_doc =
      error_doc("--ids doesn't apply to \\\"olvek skill\\\".", "Run: olvek skill --help");
  const std::string ids_line =
      "olvek: --ids doesn't apply to \"olvek skill\". Run: olvek skill --help\n";
  expect_cases({
      {{"--limit", "5"},
       false,
       error_doc(no_command, "Run: olvek --help"),
       "olvek: No command given. Run: olvek --help\n",
       1},
      {{"--limit", "5"}, true, "", "olvek: No command given. Run: olvek --help\n", 1},
      {{"--json", "--frob"}, true, error_doc(frob, frob_hint), frob_line, 1},
      {{"--json", "--frob"}, false, error_doc(frob, frob_hint), frob_line, 1},
      {{"--text", "--frob"}, false, "", frob_line, 1},
      {{"--frob", "--json", "--text"}, false, "", frob_line, 1},
      {{"skill", "--ids"}, false, ids_doc, ids_line, 1},
      {{"skill", "--ids"}, true, "", ids_line, 1},
      {{"--json=1"},
       false,
       error_doc("--json takes no value.", "Run: olvek --help"),
       "olvek: --json takes no value. Run: olvek --help\n",
       1},
      {{"search", "caf\xe9"},
       false,
       error_doc("Argument 2 isn't valid UTF-8.", "Pass every argument as UTF-8 text."),
       "olvek: Argument 2 isn't valid UTF-8. Pass every argument as UTF-8 text.\n",
       1},
  });
}

TEST(Cli, DevProgramName) {
  const auto bare = cli({}, false, "/usr/local/bin/olvek-dev");
  EXPECT_EQ(bare.err, args::short_usage());
  EXPECT_EQ(bare.exit_code, 1);

  const auto both = cli({"--socket", "/tmp/s", "status"}, false, "/usr/local/bin/olvek-dev");
  EXPECT_EQ(both.out,
            error_doc("--socket and --dev both pick the socket; give one.", "Run: olvek --help"));
  EXPECT_EQ(both.exit_code, 1);

  const auto other = cli({"--socket", "/tmp/s", "status"}, false, "/usr/local/bin/olvek-dev2");
  EXPECT_EQ(other.exit_code, 2) << "no --dev, so the socket is simply not there";
}

TEST(Cli, BrokenStdoutChangesNothing) {
  support::Launch help;
  help.args = {"--help"};
  help.stdout_broken = true;
  const auto r = support::launch(help);
  EXPECT_EQ(r.exit_code, 0);

  support::Launch bad = help;
  bad.args = {"--json", "--frob"};
  const auto b = support::launch(bad);
  EXPECT_EQ(b.exit_code, 1);
  EXPECT_TRUE(b.err.starts_with("olvek: Unknown flag \"--frob\".")) << b.err;
}

}  // namespace
}  // namespace driver

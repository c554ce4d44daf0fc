// The manual page: every command and flag of the table, the help texts whole, and a page
// mandoc reads without a single complaint.
#include "docgen/man_page.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "args/command.hpp"
#include "docgen/grammar.hpp"
#include "docgen/roff.hpp"
#include "shells.hpp"

namespace {

std::string page() {
  const auto grammar = docgen::grammar();
  EXPECT_TRUE(grammar) << grammar.error();
  return grammar ? docgen::man_page(*grammar, "2026-12-08") : std::string();
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ManPage, NamesEveryCommandAndFlagOfTheTable) {
  const std::string man = page();
  for (std::size_t i = 0; i < args::command_count; ++i) {
    const auto command = static_cast<args::Command>(i);
    const std::string name(args::name(command));
    EXPECT_TRUE(has(man, "\n.Ss " + name + "\n")) << name;
    for (const std::string_view flag : args::accepted_flags(command)) {
      const std::string macro = "Fl -" + std::string(flag);
      EXPECT_TRUE(has(man, macro + "\n") || has(man, macro + " ")) << name << " --" << flag;
    }
  }
  for (const char* global : {"Fl -json No / Fl -text", "Fl -dev", "Fl -socket Ar path",
                             "Fl h , Fl -help", "Fl -version", "Fl n , Fl -dry-run"}) {
    EXPECT_TRUE(has(man, std::string("\n.It ") + global + "\n")) << global;
  }
}

TEST(ManPage, HasTheSectionsInOrder) {
  const std::string man = page();
  std::size_t last = 0;
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS",
                              "ENVIRONMENT", "FILES", "EXIT STATUS", "EXAMPLES", "SEE ALSO"}) {
    const std::size_t at = man.find(std::string("\n.Sh ") + section + "\n");
    ASSERT_NE(at, std::string::npos) << section;
    EXPECT_GT(at, last) << section;
    last = at;
  }
  EXPECT_TRUE(man.starts_with(".\\\" Generated"));
  EXPECT_TRUE(has(man, "\n.Dd December 8, 2026\n.Dt OLVEK 1\n"));
}

TEST(ManPage, NamesTheEnvironmentAndBothSockets) {
  const std::string man = page();
  EXPECT_TRUE(has(man, "\n.It Ev HOME\n"));
  EXPECT_TRUE(has(man, "\n.It Ev OLVEK_SOCKET\n"));
  EXPECT_TRUE(has(man, "\n.It Pa \"$HOME/Library/Application Support/olvek/cli/cli.sock\"\n"));
  EXPECT_TRUE(
      has(man, "\n.It Pa \"$HOME/Library/Application Support/olvek\\-dev/cli/cli.sock\"\n"));
  EXPECT_TRUE(has(man, "\n.Sh NAME\n.Nm olvek ,\n.Nm olvek-dev\n"));
}

// The texts come from the help itself: each command's shown whole, as the tool prints it.
TEST(ManPage, ShowsEachHelpTextWhole) {
  const auto grammar = docgen::grammar();
  ASSERT_TRUE(grammar) << grammar.error();
  const std::string man = docgen::man_page(*grammar, "2026-12-08");
  for (const docgen::CommandDoc& command : grammar->commands) {
    EXPECT_TRUE(has(man, docgen::roff_literal(command.text))) << command.name;
  }
  EXPECT_TRUE(has(man, docgen::roff_literal(grammar->help.exit_codes)));
  EXPECT_TRUE(has(man, docgen::roff_literal(grammar->help.examples)));
  EXPECT_TRUE(has(grammar->help.exit_codes, "3  index_missing"));
  EXPECT_TRUE(grammar->help.examples.starts_with("  olvek status"));
}

TEST(Roff, EveryCharacterShowsAsItself) {
  struct Case {
    std::string_view text, roff;
  };
  const Case cases[] = {
      {"--limit", "\\-\\-limit"},
      {"a\\b", "a\\eb"},
      {".starts\n'quoted'", "\\&.starts\n\\(aqquoted\\(aq"},
      {"`ref` \"x\"", "\\(garef\\(ga \\(dqx\\(dq"},
  };
  for (const Case& c : cases) EXPECT_EQ(docgen::roff_text(c.text), c.roff) << c.text;
}

TEST(Roff, FillPutsEachSentenceOnItsOwnShortLines) {
  EXPECT_EQ(docgen::roff_fill("One two.  Three\nfour? Five"), "One two.\nThree four?\nFive\n");
  const std::string long_text(30, 'x');
  EXPECT_EQ(docgen::roff_fill(long_text + " " + long_text + " " + long_text),
            long_text + " " + long_text + "\n" + long_text + "\n");
}

TEST(ManPage, MandocLintsTheBuiltPageWithoutAWarning) {
  const std::string mandoc = docgen_test::found(OLVEK_MANDOC);
  if (mandoc.empty()) GTEST_SKIP() << "mandoc is not installed";
  const std::string built = std::string(OLVEK_DOC_DIR) + "/olvek.1";
  ASSERT_TRUE(std::filesystem::exists(built));
  support::Launch lint;
  lint.program = mandoc;
  lint.args = {"-T", "lint", "-W", "style", built};
  const support::Result r = support::launch(lint);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out + r.err, "");
}

}  // namespace

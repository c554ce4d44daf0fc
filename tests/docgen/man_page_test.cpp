// The manual pages: every command and flag of the table, every line of the help texts, a page
// of each command, pages mandoc reads without a single complaint, and no line wider than a
// terminal of 80 columns but a help text's own laid-out line.
#include "docgen/man_page.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "args/command.hpp"
#include "docgen/command_page.hpp"
#include "docgen/grammar.hpp"
#include "docgen/help_layout.hpp"
#include "docgen/roff.hpp"
#include "support/contents.hpp"
#include "support/overstrike.hpp"
#include "support/shells.hpp"
#include "support/temp_dir.hpp"

namespace {

std::string page() {
  const auto grammar = docgen::grammar();
  EXPECT_TRUE(grammar) << grammar.error();
  return grammar ? docgen::man_page(*grammar, "2026-12-08") : std::string();
}

using support::contents;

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

// How a page shows a help text's paragraphs: prose filled, laid-out lines as they are.
std::string shown(const docgen::HelpBlock& block) {
  return block.literal ? docgen::roff_literal(block.text) : docgen::roff_fill(block.text);
}

// The texts come from the help itself: each command's synopsis, examples and paragraphs, as the
// tool prints them.
TEST(ManPage, ShowsEachHelpTextWhole) {
  const auto grammar = docgen::grammar();
  ASSERT_TRUE(grammar) << grammar.error();
  const std::string man = docgen::man_page(*grammar, "2026-12-08");
  for (const docgen::CommandDoc& command : grammar->commands) {
    SCOPED_TRACE(command.name);
    const docgen::HelpLayout layout = docgen::help_layout(command.text);
    EXPECT_TRUE(has(man, docgen::roff_literal(layout.synopsis)));
    EXPECT_TRUE(layout.examples.empty() || has(man, docgen::roff_literal(layout.examples)));
    for (const docgen::HelpBlock& block : layout.blocks) EXPECT_TRUE(has(man, shown(block)));
  }
  EXPECT_TRUE(has(man, docgen::roff_literal(grammar->help.exit_codes)));
  EXPECT_TRUE(has(man, docgen::roff_literal(grammar->help.examples)));
  EXPECT_TRUE(has(grammar->help.exit_codes, "3  index_missing"));
  EXPECT_TRUE(grammar->help.examples.starts_with("  olvek status"));
}

// The paragraphs of a help text, put back together, are the text: nothing is lost or moved.
TEST(HelpLayout, KeepsEveryParagraphInItsPlace) {
  const auto grammar = docgen::grammar();
  ASSERT_TRUE(grammar) << grammar.error();
  for (const docgen::CommandDoc& command : grammar->commands) {
    const docgen::HelpLayout layout = docgen::help_layout(command.text);
    std::string text = layout.synopsis;
    if (!layout.examples.empty()) text += "\n" + layout.examples;
    for (const docgen::HelpBlock& block : layout.blocks) {
      text += "\n" + (block.heading.empty() ? "" : block.heading + "\n") + block.text;
    }
    EXPECT_EQ(text, command.text) << command.name;
  }
}

TEST(HelpLayout, TellsProseFromLaidOutLines) {
  const docgen::HelpLayout layout = docgen::help_layout(
      "olvek x <a>\nolvek x b\n\n  olvek x 1\n  olvek x 2   two\n\nSome prose,\n  still prose.\n\n"
      "Table:\n  a  1\n  b  2\n\n  indented alone\n");
  EXPECT_EQ(layout.synopsis, "olvek x <a>\nolvek x b\n");
  EXPECT_EQ(layout.examples, "  olvek x 1\n  olvek x 2   two\n");
  ASSERT_EQ(layout.blocks.size(), 3u);
  EXPECT_FALSE(layout.blocks[0].literal);
  EXPECT_EQ(layout.blocks[0].text, "Some prose,\n  still prose.\n");
  EXPECT_TRUE(layout.blocks[1].literal);
  EXPECT_EQ(layout.blocks[1].heading, "Table:");
  EXPECT_EQ(layout.blocks[1].text, "  a  1\n  b  2\n");
  EXPECT_TRUE(layout.blocks[2].literal);
  EXPECT_EQ(layout.blocks[2].heading, "");
  EXPECT_EQ(docgen::examples_of("  olvek set a\n  olvek settle\n  olvek set\n", "set"),
            "  olvek set a\n  olvek set\n");
}

// Each command's page: its name, synopsis, its own flags, the flags of every command, the exit
// codes and examples that run it, as built.
TEST(CommandPage, GivesEachCommandItsOwnPage) {
  const auto grammar = docgen::grammar();
  ASSERT_TRUE(grammar) << grammar.error();
  for (const docgen::CommandDoc& command : grammar->commands) {
    SCOPED_TRACE(command.name);
    const std::string page = docgen::command_page(*grammar, command, "2026-12-08");
    const docgen::HelpLayout layout = docgen::help_layout(command.text);
    EXPECT_TRUE(has(page, "\n.Sh NAME\n.Nm olvek-" + command.name + "\n.Nd "));
    EXPECT_TRUE(has(page, ".Sh SYNOPSIS\n" + docgen::roff_literal(layout.synopsis)));
    for (const docgen::FlagDoc& flag : command.flags) {
      const std::string macro = "Fl " + flag.name.substr(1);
      EXPECT_TRUE(has(page, macro + "\n") || has(page, macro + " ")) << flag.name;
    }
    EXPECT_TRUE(has(page, "\n.It Fl -json No / Fl -text\n"));
    EXPECT_TRUE(has(page, ".Sh EXIT STATUS\n"));
    EXPECT_TRUE(has(page, docgen::roff_literal(grammar->help.exit_codes)));
    const std::size_t examples = page.find(".Sh EXAMPLES\n.Bd -literal\n");
    ASSERT_NE(examples, std::string::npos);
    EXPECT_TRUE(has(page.substr(examples), "olvek " + command.name));
    EXPECT_EQ(contents(std::string(OLVEK_DOC_DIR) + "/" + docgen::command_page_name(command)),
              docgen::command_page(*grammar, command, contents(OLVEK_DOC_DATE_FILE).substr(0, 10)));
  }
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

// Every built page, olvek's and each command's, in a man1 folder of `top`, as installed.
std::vector<std::filesystem::path> built_pages(const std::filesystem::path& top) {
  namespace fs = std::filesystem;
  fs::create_directories(top / "man1");
  std::vector<fs::path> pages;
  for (const fs::directory_entry& entry : fs::directory_iterator(OLVEK_DOC_DIR)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".1") || name == "olvek-dev.1") continue;
    fs::copy_file(entry.path(), top / "man1" / name);
    pages.push_back(top / "man1" / name);
  }
  return pages;
}

// mandoc looks a page's references up among the installed pages, where olvek(1), built beside
// the command pages, isn't: that one note is all it may say.
TEST(ManPage, MandocLintsTheBuiltPagesWithoutAWarning) {
  const std::string mandoc = support::found(OLVEK_MANDOC);
  if (mandoc.empty()) GTEST_SKIP() << "mandoc is not installed";
  const support::TempDir top;
  const auto pages = built_pages(top.path());
  EXPECT_EQ(pages.size(), 1 + args::command_count);
  for (const std::filesystem::path& page : pages) {
    support::Launch lint;
    lint.program = mandoc;
    lint.args = {"-T", "lint", "-W", "style", page.string()};
    const support::Result r = support::launch(lint);
    std::istringstream notes(r.out + r.err);
    for (std::string note; std::getline(notes, note);) {
      EXPECT_TRUE(note.ends_with(": STYLE: referenced manual not found: Xr olvek 1")) << note;
    }
  }
}

// The lines a page shows as they are: each help text's synopsis, examples and laid-out blocks,
// the general examples and the exit codes, each without its indent and with its indent's width.
// Only these may be wider than the terminal, and only at the page's own indent.
std::map<std::string, std::size_t> laid_out_lines(const docgen::Grammar& g) {
  std::string texts = g.help.examples + g.help.exit_codes;
  for (const docgen::HelpBlock& block : docgen::help_blocks_of(g.help.query_operators)) {
    if (block.literal) texts += block.text;
  }
  for (const docgen::CommandDoc& command : g.commands) {
    const docgen::HelpLayout layout = docgen::help_layout(command.text);
    texts += layout.synopsis + layout.examples;
    for (const docgen::HelpBlock& block : layout.blocks) {
      if (block.literal) texts += block.text;
    }
  }
  std::map<std::string, std::size_t> lines;
  std::istringstream in(texts);
  for (std::string line; std::getline(in, line);) {
    const std::size_t indent = line.find_first_not_of(' ');
    lines.emplace(line.substr(indent), indent);
  }
  return lines;
}

// At 80 columns, as `MANWIDTH=80 man` shows a page with mandoc (macOS, BSD) and with groff
// (man-db), no line is wider but one the help texts lay out so themselves, at no further indent.
TEST(ManPage, FitsEightyColumnsButForLaidOutHelpLines) {
  const auto grammar = docgen::grammar();
  ASSERT_TRUE(grammar) << grammar.error();
  const std::map<std::string, std::size_t> allowed = laid_out_lines(*grammar);
  // Where a section's text starts: 5 columns in mandoc, 7 in groff.
  constexpr std::size_t page_indent = 7;
  const support::TempDir top;
  const auto pages = built_pages(top.path());
  struct Renderer {
    std::string program;
    std::vector<std::string> args;
  };
  const Renderer renderers[] = {
      {support::found(OLVEK_MANDOC), {"-T", "ascii", "-O", "width=80"}},
      {support::found(OLVEK_GROFF), {"-mandoc", "-T", "ascii", "-rLL=80n", "-P", "-c"}},
  };
  int rendered = 0;
  for (const Renderer& renderer : renderers) {
    if (renderer.program.empty()) continue;
    for (const std::filesystem::path& page : pages) {
      SCOPED_TRACE(renderer.program + " " + page.filename().string());
      support::Launch render;
      render.program = renderer.program;
      render.args = renderer.args;
      render.args.push_back(page.string());
      const support::Result r = support::launch(render);
      ASSERT_EQ(r.exit_code, 0) << r.err;
      std::istringstream in(support::without_overstrike(r.out));
      int lines = 0;
      for (std::string line; std::getline(in, line); ++lines) {
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
        if (line.size() <= 80) continue;
        const std::size_t indent = line.find_first_not_of(' ');
        const auto own = allowed.find(line.substr(indent));
        ASSERT_NE(own, allowed.end()) << line;
        EXPECT_LE(indent, own->second + page_indent) << line;
      }
      EXPECT_GT(lines, 20);
      ++rendered;
    }
  }
  if (rendered == 0) GTEST_SKIP() << "neither mandoc nor groff is installed";
}

}  // namespace

#include "args/parse.hpp"

#include <gtest/gtest.h>

#include "args/flags.hpp"

namespace args {
namespace {

using Words = std::vector<std::string>;

constexpr std::string_view help_hint = "Run: olvek --help";
constexpr std::string_view unknown_flag_hint =
    "Run: olvek --help. To search for text starting with -, put -- before it: olvek search -- "
    "\"-word\"";
constexpr std::string_view commands_hint =
    "Commands: status, search, read, pages, links, context, open, append, set, delete, revert, "
    "skill. Run: olvek --help";

std::optional<Usage> usage_of(const Words& words) {
  auto parsed = parse(words);
  if (parsed) return std::nullopt;
  return parsed.error();
}

Invocation invocation_of(const Words& words) {
  auto parsed = parse(words);
  EXPECT_TRUE(parsed) << parsed.error().message;
  if (!parsed || !std::holds_alternative<Run>(*parsed)) {
    ADD_FAILURE() << "not a Run";
    return {};
  }
  return std::get<Run>(*parsed).invocation;
}

TEST(Parse, RefusesWithExactMessageAndHint) {
  struct Case {
    Words words;
    std::string message;
    std::string_view hint;
  };
  const Case cases[] = {
      // Stage 2, left to right.
      {{"--frob"}, "Unknown flag \"--frob\".", unknown_flag_hint},
      {{"search", "-sublet"}, "Unknown flag \"-sublet\".", unknown_flag_hint},
      {{"search", "-5"}, "Unknown flag \"-5\".", unknown_flag_hint},
      {{"search", "--limit=5=6"},
       "--limit needs a whole number of at least 1, got \"5=6\".",
       help_hint},
      {{"status", "--help=1"}, "Unknown flag \"--help\".", unknown_flag_hint},
      {{"status", "--version=1"}, "Unknown flag \"--version\".", unknown_flag_hint},
      {{"--frob=x", "status"}, "Unknown flag \"--frob\".", unknown_flag_hint},
      {{"-x", "--limit", "0"}, "Unknown flag \"-x\".", unknown_flag_hint},
      {{"--json=1"}, "--json takes no value.", help_hint},
      {{"--dev=", "status"}, "--dev takes no value.", help_hint},
      {{"--socket", "a", "--socket", "a"}, "--socket given twice.", "Give each flag once."},
      {{"--socket=a", "--socket="}, "--socket given twice.", "Give each flag once."},
      {{"status", "--socket"}, "--socket needs a path.", help_hint},
      {{"status", "--socket="}, "--socket needs a path.", help_hint},
      {{"status", "--socket", ""}, "--socket needs a path.", help_hint},
      {{"status", "--socket", "--"}, "--socket needs a path.", help_hint},
      {{"search", "x", "--limit", "5", "--limit"}, "--limit given twice.", "Give each flag once."},
      {{"revert", "-n", "--dry-run"}, "--dry-run given twice.", "Give each flag once."},
      {{"revert", "-n=1"}, "--dry-run takes no value.", help_hint},
      {{"pages", "--journal=yes"}, "--journal takes no value.", help_hint},
      {{"search", "x", "--page"}, "--page needs a value.", help_hint},
      {{"search", "x", "--page", "--", "y"}, "--page needs a value.", help_hint},
      {{"search", "x", "--limit", "0"},
       "--limit needs a whole number of at least 1, got \"0\".",
       help_hint},
      {{"search", "x", "--limit", "-1"},
       "--limit needs a whole number of at least 1, got \"-1\".",
       help_hint},
      {{"search", "x", "--limit", "5x"},
       "--limit needs a whole number of at least 1, got \"5x\".",
       help_hint},
      {{"search", "x", "--limit="},
       "--limit needs a whole number of at least 1, got \"\".",
       help_hint},
      {{"read", "x", "--depth", "18446744073709551616"},
       "--depth needs a whole number of at least 0, got \"18446744073709551616\".",
       help_hint},
      {{"Search", "x"}, "Unknown command \"Search\".", commands_hint},
      {{""}, "Unknown command \"\".", commands_hint},
      {{"-", "x"}, "Unknown command \"-\".", commands_hint},
      {{"--", "--help"}, "Unknown command \"--help\".", commands_hint},
      {{"--socket=/s", "--", "--"}, "Unknown command \"--\".", commands_hint},
      // Stage 3.
      {{"--limit", "5"}, "No command given.", help_hint},
      {{"-n"}, "No command given.", help_hint},
      {{"status", "--limit", "5"},
       "--limit doesn't apply to \"olvek status\".",
       "Run: olvek status --help"},
      {{"search", "x", "-n"},
       "--dry-run doesn't apply to \"olvek search\".",
       "Run: olvek search --help"},
      {{"skill", "--ids"}, "--ids doesn't apply to \"olvek skill\".", "Run: olvek skill --help"},
      {{"skill", "install", "--page", "p"},
       "--page doesn't apply to \"olvek skill\".",
       "Run: olvek skill --help"},
      {{"status", "now"},
       "\"olvek status\" takes no argument, got \"now\".",
       "Run: olvek status --help"},
      {{"pages", "", "x"},
       "\"olvek pages\" takes no argument, got \"\".",
       "Run: olvek pages --help"},
      {{"context", "--", "-x"},
       "\"olvek context\" takes no argument, got \"-x\".",
       "Run: olvek context --help"},
      {{"search"}, "\"olvek search\" needs a query.", "Run: olvek search --help"},
      {{"read"}, "\"olvek read\" needs a ref-or-title.", "Run: olvek read --help"},
      {{"links", "--unlinked"}, "\"olvek links\" needs a ref-or-title.", "Run: olvek links --help"},
      {{"open"}, "\"olvek open\" needs a ref-or-title.", "Run: olvek open --help"},
      {{"append", "--page", "p"}, "\"olvek append\" needs a text.", "Run: olvek append --help"},
      {{"delete"}, "\"olvek delete\" needs a ref.", "Run: olvek delete --help"},
      {{"set"}, "\"olvek set\" needs a ref and the new text.", "Run: olvek set --help"},
      {{"set", "c41d9e07"},
       "\"olvek set\" needs the new text after the ref.",
       "Run: olvek set --help"},
      {{"skill", "--force"},
       "--force goes with \"olvek skill install\".",
       "Run: olvek skill --help"},
      {{"skill", "--dir", "d", "--force"},
       "--dir goes with \"olvek skill install\".",
       "Run: olvek skill --help"},
      {{"skill", "instal"},
       "\"olvek skill\" knows only \"install\", got \"instal\".",
       "Run: olvek skill --help"},
      {{"skill", "x", "install"},
       "\"olvek skill\" knows only \"install\", got \"x\".",
       "Run: olvek skill --help"},
      {{"skill", "install", "now"},
       "\"olvek skill install\" takes no argument, got \"now\".",
       "Run: olvek skill --help"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const auto u = usage_of(c.words);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->message, c.message);
    EXPECT_EQ(u->hint, c.hint);
  }
}

TEST(Parse, EarlyAnswers) {
  struct Case {
    Words words;
    Parsed expected;
  };
  const auto help = [](std::optional<Command> c) { return Parsed{Help{c}}; };
  const Case cases[] = {
      {{}, NoCommand{}},
      {{"--"}, NoCommand{}},
      {{"--json", "--text", "--json"}, NoCommand{}},
      {{"--socket", "/tmp/s"}, NoCommand{}},
      {{"--socket=/tmp/s", "--"}, NoCommand{}},
      {{"--dev"}, NoCommand{}},
      {{"--help"}, help(std::nullopt)},
      {{"search", "-h"}, help(Command::Search)},
      {{"--frob", "read", "--help"}, help(Command::Read)},
      {{"search", "--page", "--help"}, help(Command::Search)},
      {{"nope", "-h"}, help(std::nullopt)},
      {{"", "search", "-h"}, help(std::nullopt)},
      {{"--socket", "search", "--help"}, help(std::nullopt)},
      {{"--limit", "5", "pages", "-h"}, help(std::nullopt)},  // 5 is the first plain word
      {{"skill", "install", "--help"}, help(Command::Skill)},
      {{"--version", "--help"}, help(std::nullopt)},
      {{"--version"}, Version{}},
      {{"status", "--frob", "--version"}, Version{}},
      {{"--page", "--socket=/tmp/evil.sock", "--version"}, Version{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const auto parsed = parse(c.words);
    ASSERT_TRUE(parsed) << parsed.error().message;
    ASSERT_EQ(parsed->index(), c.expected.index());
    if (const auto* h = std::get_if<Help>(&*parsed)) {
      EXPECT_EQ(h->command, std::get<Help>(c.expected).command);
    }
  }
}

TEST(Parse, HelpAfterTheBoundaryIsAWord) {
  const auto inv = invocation_of({"search", "--", "--help", "-x", "--"});
  EXPECT_EQ(inv.arg, "--help -x --");
}

TEST(Parse, PlacesPositionalWords) {
  EXPECT_EQ(invocation_of({"read", "Berlin", "plans"}).arg, "Berlin plans");
  EXPECT_EQ(invocation_of({"delete", "a", "b"}).arg, "a b");
  EXPECT_EQ(invocation_of({"search", "", "x"}).arg, " x");
  EXPECT_EQ(invocation_of({"append", "-"}).arg, "-");
  EXPECT_EQ(invocation_of({"append", "--", "--"}).arg, "--");

  const auto set = invocation_of({"set", "c41d9e07", "Deposit", "is", "3", "months"});
  EXPECT_EQ(set.arg, "c41d9e07");
  EXPECT_EQ(set.text, "Deposit is 3 months");

  EXPECT_EQ(invocation_of({"revert", "c41d9e07", "d00d1e55"}).refs,
            (Words{"c41d9e07", "d00d1e55"}));
  EXPECT_TRUE(invocation_of({"revert"}).refs.empty());

  EXPECT_EQ(invocation_of({"skill"}).arg, std::nullopt);
  const auto install = invocation_of({"skill", "install", "--dir", "~/x", "--force"});
  EXPECT_EQ(install.arg, "install");
  EXPECT_EQ(install.opts.dir, "~/x");
  EXPECT_TRUE(install.opts.force);
  EXPECT_EQ(invocation_of({"skill", "install"}).opts.dir, std::nullopt);
}

TEST(Parse, FlagsAnywhereAndValuesAsTyped) {
  const auto inv = invocation_of({"--limit", "5", "search", "berlin", "--page=a=b", "flat"});
  EXPECT_EQ(inv.command, Command::Search);
  EXPECT_EQ(inv.arg, "berlin flat");
  EXPECT_EQ(inv.opts.limit, 5u);
  EXPECT_EQ(inv.opts.page, "a=b");

  // A value flag takes the next word whatever it looks like.
  EXPECT_EQ(invocation_of({"search", "x", "--page", "--limit"}).opts.page, "--limit");
  EXPECT_EQ(invocation_of({"search", "x", "--cursor="}).opts.cursor, "");
  EXPECT_TRUE(invocation_of({"revert", "-n"}).opts.dry_run);
  // Global flags may repeat and stand anywhere.
  EXPECT_EQ(invocation_of({"--json", "status", "--text", "--dev", "--dev", "--socket=s"}).command,
            Command::Status);
}

TEST(Number, Limits) {
  struct Case {
    std::string value;
    std::uint64_t minimum;
    std::optional<std::uint64_t> expected;
  };
  const Case cases[] = {
      {"7", 1, 7},
      {"+7", 1, 7},
      {"007", 1, 7},
      {"0", 0, 0},
      {"18446744073709551615", 1, 18446744073709551615u},
      {"18446744073709551616", 1, std::nullopt},
      {"99999999999999999999999", 0, std::nullopt},
      {"0", 1, std::nullopt},
      {"", 0, std::nullopt},
      {"+", 0, std::nullopt},
      {"-", 0, std::nullopt},
      {"++7", 0, std::nullopt},
      {"-0", 0, std::nullopt},
      {" 7", 0, std::nullopt},
      {"7 ", 0, std::nullopt},
      {"1,000", 0, std::nullopt},
      {"1.5", 0, std::nullopt},
      {"1e3", 0, std::nullopt},
      {"\xd9\xa3", 0, std::nullopt},  // an Arabic-Indic digit is not an ASCII digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto n = number("limit", c.value, c.minimum);
    if (c.expected) {
      ASSERT_TRUE(n);
      EXPECT_EQ(*n, *c.expected);
    } else {
      ASSERT_FALSE(n);
      EXPECT_EQ(n.error().message, "--limit needs a whole number of at least " +
                                       std::to_string(c.minimum) + ", got \"" + c.value + "\".");
    }
  }
}

TEST(Global, FindsFormatAndSocketOnAnyLine) {
  struct Case {
    Words words;
    std::optional<std::string> socket;
    bool dev;
    Format format;
  };
  const Case cases[] = {
      {{}, std::nullopt, false, Format::None},
      {{"--", "--json"}, std::nullopt, false, Format::None},
      {{"--frob", "--json", "--text"}, std::nullopt, false, Format::Text},
      {{"--text", "x", "--json"}, std::nullopt, false, Format::Json},
      // A flag's value is never a flag: skipped when written without "=", as the parser reads it.
      {{"search", "--page", "--json"}, std::nullopt, false, Format::None},
      {{"--page", "--json", "--text"}, std::nullopt, false, Format::Text},
      {{"--page=--json", "--dev"}, std::nullopt, true, Format::None},
      {{"--ids", "--json", "-n", "--text"}, std::nullopt, false, Format::Text},
      {{"--json", "--page"}, std::nullopt, false, Format::Json},
      {{"--page", "--", "--json"}, std::nullopt, false, Format::None},
      {{"append", "t", "--page", "--socket", "/tmp/evil.sock"}, std::nullopt, false, Format::None},
      {{"--page", "--socket=/tmp/evil.sock", "--version"}, std::nullopt, false, Format::None},
      {{"--page", "--socket", "--socket", "/a"}, "/a", false, Format::None},
      {{"--socket", "--page", "--dev"}, "--page", true, Format::None},
      {{"--socket", "/a", "--dev"}, "/a", true, Format::None},
      {{"--socket=/a", "--socket", "/b"}, "/b", false, Format::None},
      {{"--socket=/a", "--socket"}, std::nullopt, false, Format::None},
      {{"--socket=/a", "--socket", "--"}, std::nullopt, false, Format::None},
      {{"--socket", "--json"}, "--json", false, Format::None},
      {{"--socket="}, "", false, Format::None},
      {{"status", "--", "--dev", "--socket=/a"}, std::nullopt, false, Format::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const GlobalFlags flags = global(c.words);
    EXPECT_EQ(flags.socket, c.socket);
    EXPECT_EQ(flags.dev, c.dev);
    EXPECT_EQ(flags.format, c.format);
  }
}

// Each value flag, written without "=", takes each global flag word as its value: the early
// scan must read the line as the parser does, or a page title could pick the socket.
TEST(Global, ValueOfEveryFlagIsNeverAGlobalFlag) {
  const struct {
    std::string_view flag;
    Words line;  // a command that accepts the flag
  } value_flags[] = {
      {"limit", {"search", "q"}},    {"max-chars", {"read", "r"}},      {"depth", {"read", "r"}},
      {"backlinks", {"read", "r"}},  {"page", {"append", "t"}},         {"cursor", {"pages"}},
      {"under", {"append", "t"}},    {"if-updated", {"set", "r", "t"}}, {"session", {"revert"}},
      {"dir", {"skill", "install"}},
  };
  const std::string global_words[] = {
      "--json", "--text", "--dev", "--socket", "--socket=/tmp/evil.sock", "--socket="};
  for (const auto& v : value_flags) {
    for (const std::string& word : global_words) {
      Words words = v.line;
      words.push_back("--" + std::string(v.flag));
      words.push_back(word);
      SCOPED_TRACE(testing::PrintToString(words));
      const GlobalFlags flags = global(words);
      EXPECT_EQ(flags.socket, std::nullopt);
      EXPECT_FALSE(flags.dev);
      EXPECT_EQ(flags.format, Format::None);

      const Flag* known = find_flag(words[words.size() - 2]);
      ASSERT_NE(known, nullptr);
      const auto* text = std::get_if<std::optional<std::string> Opts::*>(&known->field);
      if (text == nullptr) {
        // A number flag takes the word too, and refuses it as no number.
        const auto refused = usage_of(words);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->message, "--" + std::string(v.flag) +
                                        " needs a whole number of at least " +
                                        std::to_string(known->minimum) + ", got \"" + word + "\".");
      } else {
        EXPECT_EQ(invocation_of(words).opts.*(*text), word);
      }
    }
  }
}

}  // namespace
}  // namespace args

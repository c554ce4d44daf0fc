// The completion files as the shells read them: bash's function driven through COMP_WORDS and
// COMP_CWORD for both program names, split as bash 4 and as bash 3.2 split a line, also without
// the builtins bash 3.2 lacks, and kept to what bash 3.2 reads; zsh and fish loading theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "args/command.hpp"
#include "support/contents.hpp"
#include "support/shells.hpp"
#include "support/temp_dir.hpp"

namespace {

using Words = std::vector<std::string>;

const std::string doc_dir = OLVEK_DOC_DIR;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    out.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}

Words commands() {
  Words out;
  for (std::size_t i = 0; i < args::command_count; ++i)
    out.emplace_back(args::name(static_cast<args::Command>(i)));
  return out;
}

// A folder with two folders and a file, for the names offered after --dir and --socket.
class Files {
 public:
  Files() {
    std::filesystem::create_directory(dir() + "/skills");
    std::filesystem::create_directory(dir() + "/notes");
    std::ofstream(dir() + "/skills.sock") << "";
  }
  std::string dir() const { return m_temp.path().string(); }

 private:
  support::TempDir m_temp;
};

// The bash under test as it is, or with the builtins that bash 3.2 (macOS's /bin/bash) lacks
// turned off, so that a use of them fails here too. A bash 3.2 has none of them to turn off.
class BashCompletion : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    m_bash = support::found(OLVEK_BASH);
    if (m_bash.empty()) GTEST_SKIP() << "bash is not installed";
  }

  // The completion file loaded into a shell set up as the parameter says.
  static std::string sourced() {
    return GetParam() + "source " + support::single_quoted(doc_dir + "/olvek.bash") + "\n";
  }

  // The candidates _olvek offers for the line `program words...`, the cursor in the last word.
  std::vector<std::string> complete(const std::string& program, const Words& words) const {
    std::string script = sourced() + "COMP_WORDS=(" + support::single_quoted(program);
    for (const std::string& w : words) script += " " + support::single_quoted(w);
    script += ")\nCOMP_CWORD=" + std::to_string(words.size()) +
              "\n_olvek\nfor w in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$w\"; done\n";
    const support::Result r = support::run_shell(m_bash, {"--norc", "--noprofile"}, script);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return lines(r.out);
  }

  std::string m_bash;
};

INSTANTIATE_TEST_SUITE_P(
    Shells, BashCompletion,
    testing::Values("", "(( BASH_VERSINFO[0] < 4 )) || enable -n mapfile readarray compopt\n"),
    [](const testing::TestParamInfo<std::string>& shell) {
      return shell.param.empty() ? "AsInstalled" : "WithoutBash4Builtins";
    });

TEST_P(BashCompletion, OffersTheCommandsInTableOrderForBothNames) {
  EXPECT_EQ(complete("olvek", {""}), commands());
  EXPECT_EQ(complete("/usr/local/bin/olvek-dev", {""}), commands());
  EXPECT_EQ(complete("olvek", {"--json", "--socket", "/tmp/s", ""}), commands());
  EXPECT_EQ(complete("olvek", {"--socket=/tmp/s", ""}), commands());
}

TEST_P(BashCompletion, OffersWhatTheLineAllows) {
  const Files files;
  const std::string d = files.dir();
  struct Case {
    std::string program;
    Words words;
    Words offered;  // in any order
  };
  const Case cases[] = {
      {"olvek", {"s"}, {"status", "search", "set", "skill"}},
      {"olvek", {"--json", "re"}, {"read", "revert"}},
      {"olvek",
       {"search", "--"},
       {"--json", "--text", "--dev", "--socket", "--help", "--version", "--limit", "--page",
        "--cursor", "--ids"}},
      {"olvek-dev",
       {"search", "--"},
       {"--json", "--text", "--help", "--version", "--limit", "--page", "--cursor", "--ids"}},
      {"olvek",
       {"revert", "-"},
       {"--json", "--text", "--dev", "--socket", "-h", "--help", "--version", "--session", "-n",
        "--dry-run", "--ids"}},
      // A flag given is not offered again; -n and --dry-run are one flag, --socket and --dev
      // exclude each other.
      {"olvek",
       {"--socket", "/tmp/s", "revert", "-n", "-"},
       {"--json", "--text", "-h", "--help", "--version", "--session", "--ids"}},
      {"olvek",
       {"skill", "--"},
       {"--json", "--text", "--dev", "--socket", "--help", "--version", "--dir", "--force"}},
      {"olvek", {"skill", ""}, {"install"}},
      {"olvek-dev", {"skill", "i"}, {"install"}},
      {"olvek", {"skill", "install", ""}, {}},
      {"olvek", {"search", "--limit", ""}, {}},
      {"olvek", {"search", "--", "-"}, {}},
      {"olvek", {"skill", "install", "--dir", d + "/s"}, {d + "/skills"}},
      {"olvek-dev", {"skill", "install", "--dir", d + "/"}, {d + "/skills", d + "/notes"}},
      {"olvek", {"skill", "install", "--dir", "=", d + "/n"}, {d + "/notes"}},
      {"olvek", {"--socket", d + "/skills."}, {d + "/skills.sock"}},
      {"olvek-dev", {"--socket", d + "/s"}, {}},
      // As bash 3.2 splits the line: --flag=value is one word.
      {"olvek", {"skill", "install", "--dir=" + d + "/n"}, {d + "/notes"}},
      {"olvek-dev", {"skill", "install", "--dir=" + d + "/"}, {d + "/skills", d + "/notes"}},
      {"olvek", {"--socket=" + d + "/skills."}, {d + "/skills.sock"}},
      {"olvek",
       {"--socket=/tmp/s", "revert", "-n", "-"},
       {"--json", "--text", "-h", "--help", "--version", "--session", "--ids"}},
      {"olvek",
       {"search", "--limit=", "--"},
       {"--json", "--text", "--dev", "--socket", "--help", "--version", "--page", "--cursor",
        "--ids"}},
  };
  for (const Case& c : cases) {
    std::string line = c.program;
    for (const std::string& w : c.words) line += " " + w;
    SCOPED_TRACE(line);
    Words offered = complete(c.program, c.words);
    Words expected = c.offered;
    std::ranges::sort(offered);
    std::ranges::sort(expected);
    EXPECT_EQ(offered, expected);
  }
}

// In table order where bash can keep it: -o nosort came with bash 4.4.
TEST_P(BashCompletion, RegistersForBothNames) {
  const std::string script =
      sourced() +
      "(( BASH_VERSINFO[0] * 100 + BASH_VERSINFO[1] >= 404 )) && echo nosort\n"
      "complete -p olvek olvek-dev\n";
  const support::Result r = support::run_shell(m_bash, {"--norc", "--noprofile"}, script);
  EXPECT_EQ(r.err, "");
  Words registered = lines(r.out);
  const bool nosort = !registered.empty() && registered.front() == "nosort";
  if (nosort) registered.erase(registered.begin());
  const std::string options = nosort ? "-o nosort " : "";
  EXPECT_EQ(registered, (Words{"complete " + options + "-F _olvek olvek",
                               "complete " + options + "-F _olvek olvek-dev"}));
}

// What bash 3.2 can't read, each with a line that shows the pattern sees it: bash 4 and later
// syntax, and options newer than 3.2 used without a fallback.
TEST(BashCompletionScript, UsesNothingBash32Lacks) {
  struct Construct {
    std::string what;
    std::string pattern;  // matched against each line
    std::string sample;   // a line the pattern must match
  };
  const std::string word = "[A-Za-z_][A-Za-z0-9_]*";
  const std::string declare = "\\b(declare|local|typeset|readonly)(\\s+-[A-Za-z]+)*\\s+-[A-Za-z]*";
  // A "]" in a class is escaped: libc++, as ECMAScript says, reads "[^]" as a whole class.
  const Construct constructs[] = {
      {"mapfile", "\\bmapfile\\b", "mapfile -t COMPREPLY < <(compgen -W x)"},
      {"readarray", "\\breadarray\\b", "readarray -t words"},
      {"associative array", declare + "A", "local -a seen; local -A kinds=()"},
      {"global variable", declare + "g", "declare -g reply"},
      {"name reference", declare + "n", "local -n out=$1"},
      {"case attribute", declare + "[lu]", "typeset -l lower"},
      {"case-changing expansion", "\\$\\{[#!]?" + word + "(\\[[^\\]]*\\])?(\\^|,|~)",
       "cur=${COMP_WORDS[COMP_CWORD],,}"},
      {"@ transformation", "\\$\\{[^}]*@[QEPAaKkUuL]\\}", "printf '%s' \"${cur@Q}\""},
      {"negative subscript", "\\$\\{#?" + word + "\\[\\s*-", "last=${COMP_WORDS[-1]}"},
      {"negative length", "\\$\\{" + word + "(\\[[^\\]]*\\])?:[^:}]*:\\s*-",
       "x=${COMP_WORDS[i]:1:-1}"},
      {"[[ -v ]]", "\\[\\[\\s+(!\\s+)?-v\\s", "[[ -v COMP_WORDS ]] || return"},
      {"|&", "\\|&", "compgen -f |& cat"},
      {"&>>", "&>>", "echo x &>>log"},
      {";& in case", "(^|[^;]);&", "  a) x=1 ;&"},
      {";;& in case", ";;&", "  a) x=1 ;;&"},
      {"coproc", "\\bcoproc\\b", "coproc compgen -f"},
      {"{fd}> redirection", "(^|[^$\\w])\\{" + word + "\\}[<>]", "exec {fd}>/dev/null"},
      {"compopt unguarded", "^((?!type compopt).)*\\bcompopt\\b",
       "  compopt -o filenames 2>/dev/null"},
      {"complete -o nosort without fallback", "-o nosort((?!\\|\\| complete).)*$",
       "complete -o nosort -F _olvek olvek"},
  };
  const std::string script = support::contents(doc_dir + "/olvek.bash");
  ASSERT_FALSE(script.empty()) << doc_dir << "/olvek.bash";
  const Words script_lines = lines(script);
  for (const Construct& c : constructs) {
    SCOPED_TRACE(c.what);
    const std::regex pattern(c.pattern);
    EXPECT_TRUE(std::regex_search(c.sample, pattern)) << c.sample;
    for (const std::string& line : script_lines)
      EXPECT_FALSE(std::regex_search(line, pattern)) << line;
  }
}

TEST(ZshCompletion, LoadsForBothNames) {
  const std::string zsh = support::found(OLVEK_ZSH);
  if (zsh.empty()) GTEST_SKIP() << "zsh is not installed";
  const support::TempDir home;
  const std::string script = "fpath=(" + support::single_quoted(doc_dir) +
                             " $fpath)\nautoload -Uz compinit\ncompinit -u -D\n"
                             "print -r -- $_comps[olvek] $_comps[olvek-dev]\n"
                             "autoload +X _olvek && print loaded\n";
  const support::Result r = support::run_shell(zsh, {"-f"}, script, home.path().string());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "_olvek _olvek\nloaded\n");
}

// A word of the user's own is offered after a command that takes one, and after no other.
TEST(ZshCompletion, OffersAnArgumentOnlyWhereTheCommandTakesOne) {
  const std::string script = support::contents(doc_dir + "/_olvek");
  ASSERT_FALSE(script.empty()) << doc_dir << "/_olvek";
  for (std::size_t i = 0; i < args::command_count; ++i) {
    const args::CommandRow& row = args::row(static_cast<args::Command>(i));
    SCOPED_TRACE(row.name);
    const std::string start = "      " + std::string(row.name) + ") _arguments ";
    const std::size_t at = script.find(start);
    ASSERT_NE(at, std::string::npos);
    const std::string line = script.substr(at, script.find('\n', at) - at);
    EXPECT_EQ(line.find(" '*:") != std::string::npos, args::takes_own_words(row)) << line;
  }
}

TEST(FishCompletion, LoadsAndOffersCommandsFlagsAndFolders) {
  const std::string fish = support::found(OLVEK_FISH);
  if (fish.empty()) GTEST_SKIP() << "fish is not installed";
  const support::TempDir home;
  const Files files;
  // Each candidate without fish's description after a tab.
  const auto offered = [&](const std::string& line) {
    const std::string script = "source '" + doc_dir + "/olvek.fish'\ncomplete -C '" + line + "'\n";
    const support::Result r =
        support::run_shell(fish, {"--no-config"}, script, home.path().string());
    EXPECT_EQ(r.exit_code, 0) << line;
    EXPECT_EQ(r.err, "") << line;
    Words out;
    for (const std::string& l : lines(r.out)) out.push_back(l.substr(0, l.find('\t')));
    std::ranges::sort(out);
    return out;
  };
  Words all = commands();
  std::ranges::sort(all);
  EXPECT_EQ(offered("olvek "), all);
  EXPECT_EQ(offered("olvek-dev "), all);
  EXPECT_EQ(offered("olvek revert --d"), (Words{"--dev", "--dry-run"}));
  EXPECT_EQ(offered("olvek-dev revert --d"), (Words{"--dry-run"}));
  EXPECT_EQ(offered("olvek skill "), (Words{"install"}));
  EXPECT_EQ(offered("olvek skill install --dir " + files.dir() + "/s"),
            (Words{files.dir() + "/skills/"}));
}

}  // namespace

// A description beside every flag in the zsh and fish completion lists: the help's own words for
// the flags of "Flags for every command:", the command table's for the rest, as each shell
// reads them from the generated files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "args/command.hpp"
#include "docgen/grammar.hpp"
#include "support/shells.hpp"
#include "support/temp_dir.hpp"

namespace {

const std::string doc_dir = OLVEK_DOC_DIR;

// Each flag name, long and short, with its description: the global flags and every command's.
std::map<std::string, std::string> described() {
  const auto g = docgen::grammar();
  EXPECT_TRUE(g) << g.error();
  std::map<std::string, std::string> out;
  if (!g) return out;
  const auto add = [&](const docgen::FlagDoc& f) {
    out[f.name] = f.description;
    if (!f.short_name.empty()) out[f.short_name] = f.description;
  };
  for (const docgen::FlagDoc& f : g->global_flags) add(f);
  for (const docgen::CommandDoc& c : g->commands) {
    for (const docgen::FlagDoc& f : c.flags) add(f);
  }
  return out;
}

std::vector<std::string> commands() {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < args::command_count; ++i)
    out.emplace_back(args::name(static_cast<args::Command>(i)));
  return out;
}

TEST(FlagDescriptions, ComeFromTheHelpForGlobalFlagsAndFromTheTableForTheRest) {
  const std::map<std::string, std::string> d = described();
  const std::pair<std::string, std::string> cases[] = {
      // The help's line whole, or cut before a parenthesis it carries on to the next line.
      {"--json", "force the output format (default: JSON when piped, text in a terminal)"},
      {"--dev", "talk to a development build of Olvek"},
      {"--socket", "talk to the Olvek listening on this socket"},
      {"--ids", "include full ids as well as refs"},
      {"-h", "this help"},
      {"--version", "CLI version, and the app's if it is open"},
      // Written for the completions, beside the flag's row.
      {"--limit", "at most this many results"},
      {"-n", "show what would be taken back, change nothing"},
      {"--dir", "the skills folder to write into"},
  };
  for (const auto& [flag, description] : cases) EXPECT_EQ(d.at(flag), description) << flag;
  for (const auto& [flag, description] : d) {
    EXPECT_FALSE(description.empty()) << flag;
    EXPECT_EQ(description.find('\n'), std::string::npos) << flag;
  }
}

// fish lists each flag with its description after a tab.
TEST(FlagDescriptions, FishShowsOneBesideEachFlag) {
  const std::string fish = support::found(OLVEK_FISH);
  if (fish.empty()) GTEST_SKIP() << "fish is not installed";
  const support::TempDir home;
  const std::map<std::string, std::string> d = described();
  std::string script = "source '" + doc_dir + "/olvek.fish'\n";
  for (const std::string& c : commands()) {
    script +=
        "echo '@" + c + "'\ncomplete -C 'olvek " + c + " --'\ncomplete -C 'olvek " + c + " -'\n";
  }
  const support::Result r = support::run_shell(fish, {"--no-config"}, script, home.path().string());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string command;
  std::size_t flags = 0;
  for (std::size_t at = 0; at < r.out.size();) {
    const std::size_t end = r.out.find('\n', at);
    const std::string line = r.out.substr(at, end - at);
    at = end == std::string::npos ? r.out.size() : end + 1;
    if (line.starts_with('@')) {
      command = line.substr(1);
      continue;
    }
    const std::size_t tab = line.find('\t');
    const std::string flag = line.substr(0, tab);
    SCOPED_TRACE(command + " " + flag);
    ASSERT_NE(tab, std::string::npos);
    ASSERT_TRUE(d.contains(flag));
    EXPECT_EQ(line.substr(tab + 1), d.at(flag));
    ++flags;
  }
  EXPECT_GT(flags, 0u);
}

// zsh: _olvek run with _arguments standing in, which prints the words it is given for the
// command on the line; each flag's word is `name[description]`, perhaps after exclusions and
// before its value.
TEST(FlagDescriptions, ZshGivesOneInEachFlagWord) {
  const std::string zsh = support::found(OLVEK_ZSH);
  if (zsh.empty()) GTEST_SKIP() << "zsh is not installed";
  const support::TempDir home;
  const std::map<std::string, std::string> d = described();
  for (const std::string& c : commands()) {
    SCOPED_TRACE(c);
    const std::string script = "fpath=(" + support::single_quoted(doc_dir) +
                               " $fpath)\nautoload -Uz _olvek\n"
                               "_arguments() {\n"
                               "  if [[ $1 == -C ]]; then state=argument; words=(" +
                               c +
                               "); return 1; fi\n"
                               "  print -rl -- \"$@\"\n}\n"
                               "service=olvek curcontext=:complete:olvek:\n_olvek\n";
    const support::Result r = support::run_shell(zsh, {"-f"}, script, home.path().string());
    EXPECT_EQ(r.err, "");
    std::size_t flags = 0;
    for (std::size_t at = 0; at < r.out.size();) {
      const std::size_t end = r.out.find('\n', at);
      std::string word = r.out.substr(at, end - at);
      at = end == std::string::npos ? r.out.size() : end + 1;
      if (word.starts_with('(')) word.erase(0, word.find(')') + 1);
      if (!word.starts_with('-') || word == "-S") continue;
      const std::size_t open = word.find('[');
      ASSERT_NE(open, std::string::npos) << word;
      const std::string flag = word.substr(0, open);
      ASSERT_TRUE(d.contains(flag)) << word;
      EXPECT_EQ(word.substr(open + 1, word.find(']', open) - open - 1), d.at(flag)) << word;
      ++flags;
    }
    EXPECT_GT(flags, 0u);
  }
}

}  // namespace

// Page titles completed in each shell, against the stand-in serving a notebook whose titles hold
// a quote, a backslash, a dollar sign, spaces and letters outside ASCII, and one a line feed:
// each title is inserted as one word that the shell reads back as the title, the one with a
// line feed is never offered, no title is offered for a bullet's ref, and an app that never
// answers costs the completion its bound, never the tool's own wait.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell.hpp"
#include "standin_process.hpp"
#include "support/contents.hpp"
#include "support/fake_app.hpp"
#include "support/launch.hpp"
#include "support/shells.hpp"
#include "support/temp_dir.hpp"

namespace standin_test {
namespace {

const std::string docs = OLVEK_DOC_DIR;

// Which completion files a shell sources: the ones the build made, whose tools give the app 0.3
// seconds, or copies that give it 30. What a completion offers is tested on the patient copies,
// since a loaded machine (a sanitizer build on two cores) may take longer than 0.3 seconds to
// start the tool and the stand-in's answer; the bound itself is tested on the real files.
enum class Bound { patient, as_built };

const std::string& patient_docs() {
  static const support::TempDir dir;
  static const std::string path = [] {
    for (const char* name : {"olvek.bash", "_olvek", "olvek.fish"}) {
      std::string script = support::contents(docs + "/" + name);
      const std::size_t at = script.find(" sh 0.3 ");
      if (at == std::string::npos) throw std::runtime_error(std::string("no bound in ") + name);
      script.replace(at, 8, " sh 30 ");
      std::ofstream(dir.path() / name, std::ios::binary) << script;
    }
    return dir.path().string();
  }();
  return path;
}
const std::string cafe = "Café \"Zoë\" \\ $HOME end";

using support::found;

// `script` run by `shell` with `options`, its olvek the built one asking the app at `socket`
// (olvek-dev the development app below `home`), the completion files' folder in DOCS and `line`
// in LINE; what it printed, when it ended well.
std::string shell_output(const std::string& shell, std::vector<std::string> options,
                         const std::string& script, const std::string& line,
                         const std::filesystem::path& socket, const std::filesystem::path& home,
                         Bound bound) {
  support::Launch launch =
      support::shell_launch(shell, std::move(options), script, home.string(),
                            {{"PATH", olvek_first_path()},
                             {"OLVEK_SOCKET", socket.string()},
                             {"LANG", "C.UTF-8"},
                             {"DOCS", bound == Bound::patient ? patient_docs() : docs},
                             {"LINE", line}});
  launch.limit = std::chrono::seconds(10);
  const support::Result r = support::launch(launch);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return r.out;
}

// In an interactive zsh on a terminal, `line` and a Tab typed, then the line run as printf's
// arguments: each word it holds, as zsh reads it, in <>.
std::string zsh_words(const std::string& zsh, const std::string& line,
                      const std::filesystem::path& socket,
                      const std::filesystem::path& home = "/nonexistent",
                      Bound bound = Bound::patient) {
  const std::string script = R"zsh(
zmodload zsh/zpty
zpty -b z zsh -f -i
zpty -w z "PS1=''; unsetopt prompt_cr prompt_sp; fpath=($DOCS \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w -n z "$LINE"$'\t\C-a'"printf '<%s>' "$'\C-e\r'"print -r -- '==done=='"$'\r'
zpty -r z out '*==done==*==done==*'
zpty -d z
print -r -- ${(M)${(M)${(f)out}:#\<olvek*}##\<*\>}
)zsh";
  return shell_output(zsh, {"-f"}, script, line, socket, home, bound);
}

// What fish offers for `line`, one candidate a line, without descriptions.
std::string fish_offers(const std::string& fish, const std::string& line,
                        const std::filesystem::path& socket,
                        const std::filesystem::path& home = "/nonexistent",
                        Bound bound = Bound::patient) {
  const std::string script =
      "source $DOCS/olvek.fish; complete -C $LINE | string replace -r '\\t.*' ''; true";
  return shell_output(fish, {"--no-config"}, script, line, socket, home, bound);
}

// What bash offers for `line`, as the words COMP_WORDS holds (split at each space without a
// backslash before it), the cursor at the end: each reply as bash reads it back, in <>.
std::string bash_replies(const std::string& bash, const std::string& line,
                         const std::filesystem::path& socket,
                         const std::filesystem::path& home = "/nonexistent",
                         Bound bound = Bound::patient) {
  std::string words;
  std::size_t count = 0;
  for (std::size_t at = 0; at <= line.size(); ++count) {
    std::size_t end = line.find(' ', at);
    while (end != std::string::npos && end > 0 && line[end - 1] == '\\')
      end = line.find(' ', end + 1);
    if (end == std::string::npos) end = line.size();
    words += " " + support::single_quoted(line.substr(at, end - at));
    at = end + 1;
  }
  const std::string script = "source \"$DOCS/olvek.bash\"\nCOMP_WORDS=(" + words +
                             ")\nCOMP_CWORD=" + std::to_string(count - 1) +
                             "\n_olvek\nfor reply in \"${COMPREPLY[@]}\"; do eval \"printf '<%s>' "
                             "$reply\"; echo; done\n";
  return shell_output(bash, {"--norc", "--noprofile"}, script, line, socket, home, bound);
}

struct Case {
  std::string line;
  std::string zsh;   // the line's words after the Tab
  std::string fish;  // what fish offers
  std::string bash;  // what bash offers, as it reads each reply
};

const Case cases[] = {
    {"olvek read Ber", "<olvek><read><Berlin plans>\n", "Berlin plans\n", "<Berlin plans>\n"},
    {"olvek read Caf", "<olvek><read><" + cafe + ">\n", cafe + "\n", "<" + cafe + ">\n"},
    {"olvek links Berlin\\ p", "<olvek><links><Berlin plans>\n", "Berlin plans\n",
     "<Berlin plans>\n"},
    {"olvek open \"Mov", "<olvek><open><Moving>\n", "Moving\n", "<Moving>\n"},
    {"olvek append x --page Mo", "<olvek><append><x><--page><Moving>\n", "Moving\n", "<Moving>\n"},
    // The line-feed title is offered nowhere, and a bullet's ref is no page.
    {"olvek read Cau", "<olvek><read><Cau>\n", "", ""},
    {"olvek append x --under Mo", "<olvek><append><x><--under><Mo>\n", "", ""},
};

// The bash on this machine, and the Mac's /bin/bash (3.2) where it is at hand beside the tree.
std::vector<std::string> bashes() {
  std::vector<std::string> out;
  for (const std::string& bash : {found(OLVEK_BASH), std::string(OLVEK_BASH_32)}) {
    if (!bash.empty() && std::filesystem::exists(bash)) out.push_back(bash);
  }
  return out;
}

TEST(TitleCompletion, BashOffersEachTitleAsOneWord) {
  const std::vector<std::string> found_bashes = bashes();
  if (found_bashes.empty()) GTEST_SKIP() << "bash is not installed";
  const StandIn standin({}, {}, {OLVEK_TITLES_NOTES});
  for (const std::string& bash : found_bashes) {
    for (const Case& c : cases) {
      EXPECT_EQ(bash_replies(bash, c.line, standin.socket()), c.bash) << bash << ": " << c.line;
    }
    EXPECT_EQ(bash_replies(bash, "olvek read ", standin.socket()),
              "<Moving>\n<" + cafe + ">\n<Berlin plans>\n")
        << bash;
    // One word in bash 3.2, which completes only what follows the "=".
    EXPECT_EQ(bash_replies(bash, "olvek append x --page=Mo", standin.socket()), "<Moving>\n")
        << bash;
  }
}

TEST(TitleCompletion, ZshInsertsEachTitleAsOneWord) {
  const std::string zsh = found(OLVEK_ZSH);
  if (zsh.empty()) GTEST_SKIP() << "zsh is not installed";
  const StandIn standin({}, {}, {OLVEK_TITLES_NOTES});
  for (const Case& c : cases) EXPECT_EQ(zsh_words(zsh, c.line, standin.socket()), c.zsh) << c.line;
}

TEST(TitleCompletion, FishOffersEachTitle) {
  const std::string fish = found(OLVEK_FISH);
  if (fish.empty()) GTEST_SKIP() << "fish is not installed";
  const StandIn standin({}, {}, {OLVEK_TITLES_NOTES});
  for (const Case& c : cases) {
    EXPECT_EQ(fish_offers(fish, c.line, standin.socket()), c.fish) << c.line;
  }
  EXPECT_EQ(fish_offers(fish, "olvek read ", standin.socket()),
            "Berlin plans\n" + cafe + "\nMoving\n");
}

// The tool would wait 12 seconds for an app that accepts and never answers; the completion
// ends it, offers nothing, and the shell goes on well inside the launch's limit.
TEST(TitleCompletion, AnAppThatNeverAnswersIsGivenUp) {
  const support::TempDir dir;
  const std::filesystem::path socket = dir.path() / "cli.sock";
  support::FakeApp app(socket, {support::FakeApp::stall()});
  if (const std::string zsh = found(OLVEK_ZSH); !zsh.empty()) {
    EXPECT_EQ(zsh_words(zsh, "olvek read Ber", socket, "/nonexistent", Bound::as_built),
              "<olvek><read><Ber>\n");
  }
  if (const std::string fish = found(OLVEK_FISH); !fish.empty()) {
    EXPECT_EQ(fish_offers(fish, "olvek read Ber", socket, "/nonexistent", Bound::as_built), "");
  }
  for (const std::string& bash : bashes())
    EXPECT_EQ(bash_replies(bash, "olvek read Ber", socket, "/nonexistent", Bound::as_built), "");
  EXPECT_TRUE(app.accepted());
}

// olvek-dev asks the development app below HOME, olvek its own socket, where nothing listens.
TEST(TitleCompletion, OlvekDevAsksTheDevelopmentApp) {
  const support::TempDir home;
  const std::filesystem::path dev_socket =
      home.path() / "Library/Application Support/olvek-dev/cli/cli.sock";
  std::filesystem::create_directories(dev_socket.parent_path());
  const StandIn standin({}, dev_socket, {OLVEK_TITLES_NOTES});
  const std::filesystem::path none = home.path() / "none.sock";
  for (const std::string& bash : bashes()) {
    EXPECT_EQ(bash_replies(bash, "olvek-dev read Ber", none, home.path()), "<Berlin plans>\n");
    EXPECT_EQ(bash_replies(bash, "olvek read Ber", none, home.path()), "");
  }
  if (const std::string zsh = found(OLVEK_ZSH); !zsh.empty()) {
    EXPECT_EQ(zsh_words(zsh, "olvek-dev read Ber", none, home.path()),
              "<olvek-dev><read><Berlin plans>\n");
  }
  if (const std::string fish = found(OLVEK_FISH); !fish.empty()) {
    EXPECT_EQ(fish_offers(fish, "olvek-dev read Ber", none, home.path()), "Berlin plans\n");
    EXPECT_EQ(fish_offers(fish, "olvek read Ber", none, home.path()), "");
  }
}

}  // namespace
}  // namespace standin_test

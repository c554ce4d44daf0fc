// The built program's `skill` and `skill install`: outputs in both formats, and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "skill/bundle.hpp"
#include "support/contents.hpp"
#include "support/launch.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using support::contents;
using Words = std::vector<std::string>;

// The words leave out the program's own name. `terminal` says whether stdout is a terminal, and
// with no format flag that alone picks the format: the install tests expect JSON for false and
// plain text for true.
support::Result olvek(Words words, bool terminal, std::map<std::string, std::string> env = {}) {
  support::Launch launch;
  launch.args = std::move(words);
  launch.stdout_terminal = terminal;
  launch.env = std::move(env);
  return support::launch(launch);
}

TEST(SkillCommand, PrintsTheMainSkillAsStoredInBothFormatsWithoutHomeOrApp) {
  // The expected text is read from the skills folder at run time, so an edit to the skill needs no
  // change here. The comparison is of the whole text, down to the last newline.
  const std::string main_skill = contents(fs::path(OLVEK_SKILLS_DIR) / "olvek/SKILL.md");
  for (const bool terminal : {false, true}) {
    SCOPED_TRACE(terminal);
    const auto r = olvek({"skill"}, terminal);
    EXPECT_EQ(r.out, main_skill);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
  }
}

TEST(SkillCommand, InstallReportsWhatItDidInBothFormats) {
  support::TempDir temp;
  const std::string dir = temp.path().string();
  const std::string skills = "(olvek, olvek-learning) in ";
  // Ends inside the value of "dir", so that each expectation adds its own spelling of the folder.
  // For /tmp/x the start is {"path":"/tmp/x/olvek/SKILL.md","dir":" and then comes /tmp/x or
  // /tmp/x/.
  const std::string json_prefix = "{\"path\":\"" + dir + "/olvek/SKILL.md\",\"dir\":\"";
  const std::string json_skills = "\",\"skills\":[\"olvek\",\"olvek-learning\"],\"outcome\":";

  // The runs below share one folder and each builds on what the last one left: written, unchanged
  // twice, updated, then installed again. Reordering them changes the expected outcomes.
  auto r = olvek({"skill", "install", "--dir", dir}, false);
  EXPECT_EQ(r.out, json_prefix + dir + json_skills + "\"written\"}\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(contents(temp.path() / "olvek/SKILL.md"), olvek({"skill"}, false).out);

  // As typed: a trailing "/" stays in "dir" and the text, and "path" has one separator.
  r = olvek({"skill", "install", "--dir", dir + "/"}, false);
  EXPECT_EQ(r.out, json_prefix + dir + "/" + json_skills + "\"unchanged\"}\n");
  r = olvek({"skill", "install", "--dir=" + dir + "/"}, true);
  EXPECT_EQ(r.out, "The agent skills are already up to date " + skills + dir + "/\n");
  EXPECT_EQ(r.exit_code, 0);

  // The temporary stream closes at the end of this statement, so the changed file is on disk
  // before the install runs.
  std::ofstream(temp.path() / "olvek-learning/methods/quiz.md") << "my own quiz\n";
  r = olvek({"skill", "install", "--dir", dir, "--force"}, true);
  EXPECT_EQ(r.out, "Updated the agent skills " + skills + dir + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);

  // With one of the two skill folders gone, the outcome is "Installed" again, and --force isn't
  // needed to put it back.
  fs::remove_all(temp.path() / "olvek-learning");
  r = olvek({"skill", "install", "--dir", dir}, true);
  EXPECT_EQ(r.out, "Installed the agent skills " + skills + dir + "\n");
}

TEST(SkillCommand, InstallLineShowsControlsInTheFolderVisibly) {
  support::TempDir temp;
  // The name holds ESC, which would start a clear-screen sequence on a terminal, and U+202E, which
  // reverses the direction of the text after it.
  const std::string dir = (temp.path() / "a\x1b[2J\u202eb").string();
  fs::create_directory(dir);
  // ESC turns into its visible symbol U+241B and U+202E into the replacement character U+FFFD. The
  // harmless rest of the sequence, "[2J", stays as plain text.
  const std::string shown = temp.path().string() + "/a\u241b[2J\ufffdb";
  auto r = olvek({"skill", "install", "--dir", dir}, true);
  EXPECT_EQ(r.out, "Installed the agent skills (olvek, olvek-learning) in " + shown + "\n");
  EXPECT_EQ(r.exit_code, 0);
  // JSON keeps the folder's own characters, escaped as JSON escapes them.
  const std::string escaped = temp.path().string() + "/a\\u001b[2J\u202eb";
  r = olvek({"skill", "install", "--dir", dir}, false);
  EXPECT_EQ(r.out, "{\"path\":\"" + escaped + "/olvek/SKILL.md\",\"dir\":\"" + escaped +
                       "\",\"skills\":[\"olvek\",\"olvek-learning\"],\"outcome\":\"unchanged\"}\n");
}

TEST(SkillCommand, InstallFailuresAreReported) {
  support::TempDir temp;
  const std::string dir = temp.path().string();
  // A plain file sits where the skill's folder has to go.
  std::ofstream(temp.path() / "olvek") << "a file";
  const std::string message = dir + "/olvek exists and isn't a folder.";
  const std::string hint = "Remove it, or choose another --dir.";

  // Even --force doesn't replace the file. Without a terminal the error goes out twice: as JSON on
  // stdout and as one line of text on stderr.
  auto r = olvek({"skill", "install", "--dir", dir, "--force"}, false);
  EXPECT_EQ(r.out, "{\"error\":{\"code\":\"usage\",\"message\":\"" + message + "\",\"hint\":\"" +
                       hint + "\"}}\n");
  EXPECT_EQ(r.err, "olvek: " + message + " " + hint + "\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(contents(temp.path() / "olvek"), "a file");
  // Nothing blocks the second skill, yet it isn't installed either: a refused install leaves no
  // half of the set behind.
  EXPECT_FALSE(fs::exists(temp.path() / "olvek-learning"));
}

TEST(SkillCommand, InstallWithoutDirSuggestsFoldersUnderHome) {
  support::TempDir home;
  const std::string give =
      "Give the skills folder your agent tool reads, e.g. olvek skill install --dir "
      "~/.claude/skills";
  const std::string message = "\"olvek skill install\" needs --dir <skills folder>.";
  // HOME is an empty folder here, so there's no skills folder to suggest and the hint falls back
  // to a general example. On a terminal the error is on stderr alone.
  auto r = olvek({"skill", "install"}, true, {{"HOME", home.path().string()}});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "olvek: " + message + " " + give + "\n");
  EXPECT_EQ(r.exit_code, 1);

  // Created in the opposite order to the one the hint lists them in, so the expected order can't
  // come from creation. The first folder listed is also the one in the suggested command.
  fs::create_directories(home.path() / ".gemini/skills");
  fs::create_directories(home.path() / ".agents/skills");
  const std::string agents = home.path().string() + "/.agents/skills";
  const std::string gemini = home.path().string() + "/.gemini/skills";
  r = olvek({"skill", "install"}, false, {{"HOME", home.path().string()}});
  EXPECT_EQ(r.out,
            "{\"error\":{\"code\":\"usage\",\"message\":\"\\\"olvek skill install\\\" "
            "needs --dir <skills folder>.\",\"hint\":\"Skills folders found: " +
                agents + ", " + gemini + ". Run: olvek skill install --dir " + agents + "\"}}\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(fs::exists(home.path() / ".agents/skills/olvek"));
}

TEST(SkillCommand, TildeIsNotExpanded) {
  support::TempDir home;
  // The folder exists under HOME, so expanding the tilde would make the install succeed. The
  // failure and the still empty folder show that "~/skills" was taken literally.
  fs::create_directories(home.path() / "skills");
  const auto r =
      olvek({"skill", "install", "--dir=~/skills"}, true, {{"HOME", home.path().string()}});
  EXPECT_EQ(r.err, "olvek: No folder at ~/skills. Check the path, or create the folder first.\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(fs::is_empty(home.path() / "skills"));
}

}  // namespace

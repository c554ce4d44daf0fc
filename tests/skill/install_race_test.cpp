// What a second writer in the skills folder can do between the check and the write, and in
// which order the write phase makes each file durable. Driven by the install's watcher.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "install_fixture.hpp"
#include "skill/install.hpp"
#include "support/temp_dir.hpp"

namespace skill_test {
namespace {

using skill::Moment;

TEST(InstallRace, LinkPlantedAtAFolderBeforeAnyFileIsRefusedAndNothingLeavesTheFolder) {
  // Before each file in turn, one of its folders is swapped for a link to a folder elsewhere
  // that holds files of the same names.
  const struct {
    std::size_t file;
    const char* folder;
  } cases[] = {{0, "main"}, {1, "study"}, {2, "study"}, {2, "study/methods"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(files[c.file].path) + " via " + c.folder);
    for (const bool force : {false, true}) {
      SCOPED_TRACE(force);
      support::TempDir temp;
      const fs::path skills = temp.path() / "skills";
      const fs::path elsewhere = temp.path() / "elsewhere";
      fs::create_directories(skills);
      put(elsewhere / "SKILL.md", "precious\n");
      put(elsewhere / "quiz.md", "precious\n");
      put(elsewhere / "methods/quiz.md", "precious\n");
      const auto outside = snapshot(elsewhere);
      const std::string target = (skills / files[c.file].path).string();

      const auto result = skill::install(
          skills.string(), files, force, [&](Moment moment, const std::string& path) {
            if (moment != Moment::BeforeFile || path != target) return;
            fs::remove_all(skills / c.folder);
            fs::create_directory_symlink(elsewhere, skills / c.folder);
          });
      expect_failure(result, "usage", (skills / c.folder).string() + " exists and isn't a folder.",
                     "Remove it, or choose another --dir.");
      EXPECT_EQ(snapshot(elsewhere), outside);
      for (const char* name : {"SKILL.md", "quiz.md", "methods/quiz.md"}) {
        EXPECT_EQ(contents(elsewhere / name), "precious\n") << name;
      }
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(skills / c.folder)));
    }
  }
}

TEST(InstallRace, NewDestinationThatTurnsUpMeanwhileIsNeverOverwritten) {
  // Something appears at study/SKILL.md after the check: before its file is taken on, or
  // after its temporary file is ready and just before the rename.
  const struct {
    const char* name;
    Moment moment;
    std::string bytes;
    bool force;
    bool succeeds;
    skill::Outcome outcome;
    std::string left;  // what study/SKILL.md holds afterwards
  } cases[] = {
      {"same bytes, early", Moment::BeforeFile, "study skill\n", false, true,
       skill::Outcome::Written, "study skill\n"},
      {"same bytes, at the rename", Moment::FileFlushed, "study skill\n", false, true,
       skill::Outcome::Written, "study skill\n"},
      {"other bytes, early", Moment::BeforeFile, "theirs\n", false, false, skill::Outcome::Written,
       "theirs\n"},
      {"other bytes, at the rename", Moment::FileFlushed, "theirs\n", false, false,
       skill::Outcome::Written, "theirs\n"},
      {"other bytes, early, forced", Moment::BeforeFile, "theirs\n", true, true,
       skill::Outcome::Replaced, "study skill\n"},
      {"other bytes, at the rename, forced", Moment::FileFlushed, "theirs\n", true, true,
       skill::Outcome::Replaced, "study skill\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir temp;
    const fs::path destination = temp.path() / "study/SKILL.md";
    bool planted = false;
    ino_t planted_inode = 0;
    const auto result = skill::install(
        temp.path().string(), files, c.force, [&](Moment moment, const std::string& path) {
          if (planted || moment != c.moment || path != destination.string()) return;
          put(destination, c.bytes);
          planted = true;
          planted_inode = snapshot(temp.path())["study/SKILL.md"];
        });
    ASSERT_TRUE(planted);
    if (c.succeeds) {
      ASSERT_TRUE(result) << result.error().message;
      EXPECT_EQ(*result, c.outcome);
    } else {
      expect_failure(
          result, "usage",
          destination.string() + " already exists and differs from this version's skill.",
          differs_hint);
    }
    EXPECT_EQ(contents(destination), c.left);
    if (!c.force) {
      EXPECT_EQ(snapshot(temp.path())["study/SKILL.md"], planted_inode);
    }
    // Folders and files only: no temporary file left in any outcome.
    EXPECT_EQ(snapshot(temp.path()).size(), c.succeeds ? 6u : 4u);
  }
}

TEST(InstallRace, TwoInstallsIntoOneFolderBothSucceed) {
  support::TempDir temp;
  const std::string dir = temp.path().string();
  std::expected<skill::Outcome, rpc::Failure> other = std::unexpected(rpc::Failure{});
  bool ran = false;
  // The other installation runs to its end while this one holds its first temporary file.
  const auto result = skill::install(dir, files, false, [&](Moment moment, const std::string&) {
    if (ran || moment != Moment::FileFlushed) return;
    ran = true;
    other = skill::install(dir, files, false);
  });
  ASSERT_TRUE(other);
  EXPECT_EQ(*other, skill::Outcome::Written);
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_EQ(*result, skill::Outcome::Unchanged);
  for (const auto& file : files) EXPECT_EQ(contents(temp.path() / file.path), file.text);
  EXPECT_EQ(snapshot(temp.path()).size(), 6u);
}

TEST(InstallRace, EachFileIsFlushedBeforeItsRenameAndItsFolderAfter) {
  support::TempDir temp;
  const std::string dir = temp.path().string();
  std::vector<std::pair<Moment, std::string>> seen;
  const auto result =
      skill::install(dir, files, false, [&](Moment moment, const std::string& path) {
        seen.emplace_back(moment, path.substr(dir.size()));
      });
  ASSERT_TRUE(result);
  const std::vector<std::pair<Moment, std::string>> expected = {
      {Moment::BeforeFile, "/main/SKILL.md"},
      {Moment::FolderFlushed, ""},  // it gained main
      {Moment::FileFlushed, "/main/SKILL.md"},
      {Moment::Placed, "/main/SKILL.md"},
      {Moment::FolderFlushed, "/main"},
      {Moment::BeforeFile, "/study/SKILL.md"},
      {Moment::FolderFlushed, ""},
      {Moment::FileFlushed, "/study/SKILL.md"},
      {Moment::Placed, "/study/SKILL.md"},
      {Moment::FolderFlushed, "/study"},
      {Moment::BeforeFile, "/study/methods/quiz.md"},
      {Moment::FolderFlushed, "/study"},  // it gained methods
      {Moment::FileFlushed, "/study/methods/quiz.md"},
      {Moment::Placed, "/study/methods/quiz.md"},
      {Moment::FolderFlushed, "/study/methods"},
  };
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace skill_test

#include "skill/install.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "install_fixture.hpp"
#include "support/temp_dir.hpp"

namespace skill_test {
namespace {

void install_all(const fs::path& dir) { ASSERT_TRUE(skill::install(dir.string(), files, false)); }

void put_with_mode(const fs::path& path, unsigned mode) {
  put(path, "old\n");
  fs::permissions(path, static_cast<fs::perms>(mode));
}

TEST(Install, WritesEveryFileWithDefaultPermissionsAndNoTemporaryLeft) {
  support::TempDir temp;
  const mode_t mask = ::umask(022);
  const auto result = skill::install(temp.path().string(), files, false);
  ::umask(mask);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, skill::Outcome::Written);
  for (const auto& file : files) EXPECT_EQ(contents(temp.path() / file.path), file.text);
  EXPECT_EQ(fs::status(temp.path() / "study/methods/quiz.md").permissions(),
            static_cast<fs::perms>(0644));
  EXPECT_EQ(fs::status(temp.path() / "study/methods").permissions(), static_cast<fs::perms>(0755));
  EXPECT_EQ(snapshot(temp.path()).size(), 6u);  // three folders, three files: no temporary
}

TEST(Install, NewFilesAndFoldersTakeTheirModesThroughTheUmask) {
  const struct {
    mode_t mask;
    unsigned file, folder;
  } cases[] = {{0, 0666, 0777}, {002, 0664, 0775}, {022, 0644, 0755}, {077, 0600, 0700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    support::TempDir temp;
    const mode_t mask = ::umask(c.mask);
    const auto result = skill::install(temp.path().string(), files, false);
    ::umask(mask);
    ASSERT_TRUE(result);
    EXPECT_EQ(fs::status(temp.path() / "main/SKILL.md").permissions(),
              static_cast<fs::perms>(c.file));
    EXPECT_EQ(fs::status(temp.path() / "study/methods").permissions(),
              static_cast<fs::perms>(c.folder));
  }
}

// Nothing of what stood there carries over: not a private mode, not a setuid bit, not through
// a hard link to someone's program.
TEST(Install, ReplacedEntriesGiveWayToAFileOfTheUmasksMode) {
  const struct {
    const char* name;
    void (*plant)(const fs::path& at);
  } cases[] = {
      {"a private file", [](const fs::path& at) { put_with_mode(at, 0600); }},
      {"a group-writable file", [](const fs::path& at) { put_with_mode(at, 0664); }},
      {"a setuid file", [](const fs::path& at) { put_with_mode(at, 04755); }},
      {"a hard link to a setuid file",
       [](const fs::path& at) {
         put_with_mode(at.parent_path() / "program", 04755);
         fs::create_hard_link(at.parent_path() / "program", at);
       }},
      {"a link", [](const fs::path& at) { fs::create_symlink("/etc/hostname", at); }},
      {"a FIFO", [](const fs::path& at) { ::mkfifo(at.c_str(), 0600); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir temp;
    const fs::path destination = temp.path() / "main/SKILL.md";
    fs::create_directories(destination.parent_path());
    c.plant(destination);
    const mode_t mask = ::umask(002);
    const auto result = skill::install(temp.path().string(), files, true);
    ::umask(mask);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, skill::Outcome::Replaced);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(destination)));
    EXPECT_EQ(contents(destination), "main skill\n");
    EXPECT_EQ(fs::symlink_status(destination).permissions(), static_cast<fs::perms>(0664));
    // The file a hard link shared its bytes with is left as it was.
    const fs::path program = destination.parent_path() / "program";
    if (fs::exists(program)) {
      EXPECT_EQ(contents(program), "old\n");
      EXPECT_EQ(fs::status(program).permissions(), static_cast<fs::perms>(04755));
    }
  }
}

TEST(Install, SecondInstallIsUnchangedAndTouchesNothing) {
  support::TempDir temp;
  install_all(temp.path());
  const auto before = snapshot(temp.path());
  const auto result = skill::install(temp.path().string(), files, true);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, skill::Outcome::Unchanged);
  EXPECT_EQ(snapshot(temp.path()), before);
}

TEST(Install, CheckFailureWritesNothingNotEvenTheMissingFirstFile) {
  support::TempDir temp;
  put(temp.path() / "study/methods/quiz.md", "my own quiz\n");
  const auto before = snapshot(temp.path());
  const std::string later = (temp.path() / "study/methods/quiz.md").string();
  expect_failure(skill::install(temp.path().string(), files, false), "usage",
                 later + " already exists and differs from this version's skill.", differs_hint);
  EXPECT_EQ(snapshot(temp.path()), before);
}

TEST(Install, ReplacedOnlyWhenADifferingFileWasReplaced) {
  struct Case {
    const char* name;
    std::string_view removed;  // missing before the run
    std::string_view changed;  // differing before the run
    skill::Outcome outcome;
  };
  const Case cases[] = {
      {"one method missing", "study/methods/quiz.md", "", skill::Outcome::Written},
      {"one differing, the rest new", "", "main/SKILL.md", skill::Outcome::Replaced},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir temp;
    if (c.changed.empty()) {
      install_all(temp.path());
      fs::remove(temp.path() / c.removed);
    } else {
      put(temp.path() / c.changed, "old\n");
    }
    const auto kept = snapshot(temp.path());
    const auto result = skill::install(temp.path().string(), files, true);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, c.outcome);
    for (const auto& file : files) EXPECT_EQ(contents(temp.path() / file.path), file.text);
    // Files that already matched keep their inode: only the missing one was written.
    if (!c.removed.empty()) {
      for (const auto& [path, inode] : kept) EXPECT_EQ(snapshot(temp.path())[path], inode) << path;
    }
  }
}

TEST(Install, DestinationFolderIsRefusedEvenWithForce) {
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force);
    support::TempDir temp;
    fs::create_directories(temp.path() / "study/SKILL.md");
    const auto before = snapshot(temp.path());
    expect_failure(skill::install(temp.path().string(), files, force), "usage",
                   (temp.path() / "study/SKILL.md").string() +
                       " already exists and differs from this version's skill.",
                   differs_hint);
    EXPECT_EQ(snapshot(temp.path()), before);
  }
}

TEST(Install, SymbolicLinkDestinationDiffersAndForceReplacesTheLinkNotItsTarget) {
  support::TempDir temp;
  const fs::path target = temp.path() / "target.md";
  put(target, "main skill\n");  // the very bytes of the bundle: still a link, still replaced
  const fs::path destination = temp.path() / "skills/main/SKILL.md";
  fs::create_directories(destination.parent_path());
  fs::create_symlink(target, destination);
  const std::string dir = (temp.path() / "skills").string();

  expect_failure(skill::install(dir, files, false), "usage",
                 destination.string() + " already exists and differs from this version's skill.",
                 differs_hint);
  const auto result = skill::install(dir, files, true);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, skill::Outcome::Replaced);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(destination)));
  EXPECT_EQ(contents(destination), "main skill\n");
  EXPECT_EQ(contents(target), "main skill\n");
}

TEST(Install, LinkPlantedAtTheTemporaryNameDoesNotRedirectTheWrite) {
  support::TempDir temp;
  const fs::path victim = temp.path() / "victim";
  put(victim, "precious\n");
  const fs::path skills = temp.path() / "skills";
  fs::create_directories(skills / "main");
  fs::create_symlink(victim, skills / ("main/.SKILL.md." + std::to_string(::getpid())));

  const auto result = skill::install(skills.string(), files, false);
  ASSERT_TRUE(result);
  EXPECT_EQ(contents(victim), "precious\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(skills / "main/SKILL.md")));
  EXPECT_EQ(contents(skills / "main/SKILL.md"), "main skill\n");
  // Whatever holds a name like the temporary file's belongs to someone else: left alone.
  EXPECT_TRUE(fs::is_symlink(
      fs::symlink_status(skills / ("main/.SKILL.md." + std::to_string(::getpid())))));
}

TEST(Install, FolderOnTheWayMustBeARealFolder) {
  struct Case {
    const char* name;
    void (*plant)(const fs::path& at, const fs::path& elsewhere);
  };
  const Case cases[] = {
      {"a regular file", [](const fs::path& at, const fs::path&) { put(at, "x"); }},
      {"a link to a folder",
       [](const fs::path& at, const fs::path& elsewhere) {
         fs::create_directories(elsewhere);
         fs::create_directory_symlink(elsewhere, at);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir temp;
    const fs::path skills = temp.path() / "skills";
    fs::create_directories(skills);
    c.plant(skills / "study", temp.path() / "elsewhere");
    const auto before = snapshot(temp.path());
    expect_failure(skill::install(skills.string(), files, true), "usage",
                   (skills / "study").string() + " exists and isn't a folder.",
                   "Remove it, or choose another --dir.");
    EXPECT_EQ(snapshot(temp.path()), before);
  }
}

TEST(Install, SkillsFolderMayBeALink) {
  support::TempDir temp;
  fs::create_directories(temp.path() / "real");
  fs::create_directory_symlink(temp.path() / "real", temp.path() / "link");
  const auto result = skill::install((temp.path() / "link").string(), files, false);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, skill::Outcome::Written);
  EXPECT_EQ(contents(temp.path() / "real/study/methods/quiz.md"), "quiz\n");
}

TEST(Install, SkillsFolderMustExistAsTyped) {
  support::TempDir temp;
  put(temp.path() / "file", "x");
  for (const std::string& dir :
       {(temp.path() / "absent").string(), (temp.path() / "file").string(), std::string("~")}) {
    SCOPED_TRACE(dir);
    expect_failure(skill::install(dir, files, false), "usage", "No folder at " + dir + ".",
                   "Check the path, or create the folder first.");
  }
}

TEST(Install, WriteFailureNamesTheDestinationKeepsEarlierFilesAndStopsThere) {
  // A file name that fits, whose temporary name (a dot, the process id and more) doesn't.
  const std::string name(250, 'n');
  const std::string long_path = "main/" + name;
  const skill::SkillFile long_named[] = {
      {"main/SKILL.md", "main skill\n"},
      {long_path, "long\n"},
      {"later/SKILL.md", "later\n"},
  };
  support::TempDir temp;
  expect_failure(skill::install(temp.path().string(), long_named, false), "io_error",
                 "Couldn't write " + (temp.path() / long_path).string() +
                     ": File name too long (os error " + std::to_string(ENAMETOOLONG) + ").",
                 std::nullopt);
  EXPECT_EQ(contents(temp.path() / "main/SKILL.md"), "main skill\n");
  EXPECT_EQ(snapshot(temp.path()).size(), 2u);  // main and main/SKILL.md
  EXPECT_FALSE(fs::exists(temp.path() / "later"));
}

TEST(Install, FolderCreationFailureNamesTheParent) {
  const std::string name(256, 'f');
  const std::string deep_path = "main/" + name + "/SKILL.md";
  const skill::SkillFile deep[] = {{deep_path, "x\n"}};
  support::TempDir temp;
  const std::string parent = (temp.path() / "main" / name).string();
  expect_failure(skill::install(temp.path().string(), deep, false), "io_error",
                 "Couldn't create " + parent + ": File name too long (os error " +
                     std::to_string(ENAMETOOLONG) + ").",
                 std::nullopt);
}

// Runs `install` in a child without privileges (root reads everything), and gives the message.
std::string message_as_unprivileged_user(const std::string& dir) {
  return in_child([&dir]() -> std::string {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      return "couldn't drop privileges";
    }
    const auto result = skill::install(dir, files, false);
    return result ? "installed" : result.error().message;
  });
}

TEST(Install, UnreadableDestinationFailsTheCheck) {
  support::TempDir temp;
  put(temp.path() / "main/SKILL.md", "main skill\n");
  fs::permissions(temp.path(), static_cast<fs::perms>(0755));
  fs::permissions(temp.path() / "main/SKILL.md", fs::perms::none);
  EXPECT_EQ(message_as_unprivileged_user(temp.path().string()),
            "Couldn't read " + (temp.path() / "main/SKILL.md").string() +
                ": Permission denied (os error 13).");
}

TEST(MissingDir, SuggestsTheSkillsFoldersThatExist) {
  support::TempDir temp;
  const std::string home = temp.path().string();
  fs::create_directories(temp.path() / ".cursor/skills");
  fs::create_directories(temp.path() / ".claude/skills");
  put(temp.path() / ".codex/skills", "not a folder");
  const std::string give =
      "Give the skills folder your agent tool reads, e.g. olvek skill install --dir "
      "~/.claude/skills";
  support::TempDir empty;
  const struct {
    std::optional<std::string> home;
    std::string hint;
  } cases[] = {
      {std::nullopt, give},
      {empty.path().string(), give},
      {home, "Skills folders found: " + home + "/.claude/skills, " + home +
                 "/.cursor/skills. Run: olvek skill install --dir " + home + "/.claude/skills"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.home.value_or("no home"));
    const rpc::Failure failure = skill::missing_dir(c.home);
    EXPECT_EQ(failure.code, "usage");
    EXPECT_EQ(failure.message, "\"olvek skill install\" needs --dir <skills folder>.");
    EXPECT_EQ(failure.hint, c.hint);
  }
}

TEST(Failures, ShowPathsAsUtf8) {
  EXPECT_EQ(skill::different("a/\xff.md").message,
            "a/\xef\xbf\xbd.md already exists and differs from this version's skill.");
  const rpc::Failure io = skill::io("create", "d\xff", ENOSPC);
  EXPECT_EQ(io.code, "io_error");
  EXPECT_EQ(io.message, "Couldn't create d\xef\xbf\xbd: No space left on device (os error 28).");
  EXPECT_EQ(io.hint, std::nullopt);
}

}  // namespace
}  // namespace skill_test

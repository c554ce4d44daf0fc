// Destinations that must never hang or swamp the install, and a file system that runs full.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif

#include <cerrno>
#include <set>
#include <string>

#include "install_fixture.hpp"
#include "skill/install.hpp"
#include "support/temp_dir.hpp"
#include "util/fd.hpp"

namespace skill_test {
namespace {

using skill::Moment;

// The destinations that were opened to compare their bytes.
struct OpenedToCompare {
  std::set<std::string> paths;
  skill::Watcher watcher() {
    return [this](Moment moment, const std::string& path) {
      if (moment == Moment::OpenedToCompare) paths.insert(path);
    };
  }
};

TEST(InstallDisk, FifoAtADestinationDiffersWithoutBeingOpened) {
  support::TempDir temp;
  const fs::path fifo = temp.path() / "main/SKILL.md";
  fs::create_directories(fifo.parent_path());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  OpenedToCompare opened;
  expect_failure(skill::install(temp.path().string(), files, false, opened.watcher()), "usage",
                 fifo.string() + " already exists and differs from this version's skill.",
                 differs_hint);
  const auto result = skill::install(temp.path().string(), files, true, opened.watcher());
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, skill::Outcome::Replaced);
  EXPECT_EQ(contents(fifo), "main skill\n");
  EXPECT_TRUE(opened.paths.empty());
}

TEST(InstallDisk, FifoAtAFolderOnTheWayIsNotAFolder) {
  support::TempDir temp;
  ASSERT_EQ(::mkfifo((temp.path() / "study").c_str(), 0600), 0);
  expect_failure(skill::install(temp.path().string(), files, true), "usage",
                 (temp.path() / "study").string() + " exists and isn't a folder.",
                 "Remove it, or choose another --dir.");
}

TEST(InstallDisk, FileOfAnotherSizeDiffersWithoutBeingRead) {
  support::TempDir temp;
  const fs::path huge = temp.path() / "study/methods/quiz.md";
  fs::create_directories(huge.parent_path());
  {
    const util::Fd fd(::open(huge.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ASSERT_GE(fd.get(), 0);
    if (::ftruncate(fd.get(), off_t{1} << 40) != 0) {
      GTEST_SKIP() << "this file system holds no sparse file of 1 TiB";
    }
  }
  // One of the bundle's size but other bytes is read, as a comparison must.
  put(temp.path() / "main/SKILL.md", "MAIN SKILL\n");
  OpenedToCompare opened;
  expect_failure(skill::install(temp.path().string(), files, false, opened.watcher()), "usage",
                 (temp.path() / "main/SKILL.md").string() +
                     " already exists and differs from this version's skill.",
                 differs_hint);
  EXPECT_EQ(opened.paths, std::set<std::string>{(temp.path() / "main/SKILL.md").string()});

  fs::remove(temp.path() / "main/SKILL.md");
  opened.paths.clear();
  const auto result = skill::install(temp.path().string(), files, true, opened.watcher());
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, skill::Outcome::Replaced);
  EXPECT_EQ(contents(huge), "quiz\n");
  EXPECT_TRUE(opened.paths.empty());
}

#ifdef __linux__
// Every entry below `dir` but `except`, by relative path, one a line.
std::string listing(const fs::path& dir, const fs::path& except) {
  std::string text;
  for (const auto& [path, inode] : snapshot(dir)) {
    if (path != except) text += path + "\n";
  }
  return text;
}

// In a private mount namespace, so that the mount ends with the child whatever happens.
std::string install_on_a_full_file_system(const fs::path& at) {
  if (::unshare(CLONE_NEWNS) != 0) return "no mount namespace";
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "no private mounts";
  if (::mount("olvek-test", at.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) return "no tmpfs";
  const fs::path filler = at / "filler";
  {
    const util::Fd fd(::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    const std::string block(4096, 'x');
    while (::write(fd.get(), block.data(), block.size()) > 0) {
    }
    if (errno != ENOSPC) return "never full";
  }
  const auto full = skill::install(at.string(), files, false);
  std::string report = (full ? "installed" : full.error().code + ": " + full.error().message) +
                       "\n" + listing(at, "filler");
  fs::remove(filler);
  const auto freed = skill::install(at.string(), files, false);
  report += freed && *freed == skill::Outcome::Written ? "then written\n" : "then not written\n";
  for (const auto& file : files) {
    if (contents(at / file.path) != file.text) report += "wrong " + std::string(file.path) + "\n";
  }
  return report;
}
#endif

TEST(InstallDisk, FullFileSystemFailsNamingTheDestinationLeavesNoTemporaryAndRetrySucceeds) {
#ifdef __linux__
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  support::TempDir temp;
  const std::string report =
      in_child([&temp] { return install_on_a_full_file_system(temp.path()); });
  if (report == "no mount namespace" || report == "no private mounts" || report == "no tmpfs") {
    GTEST_SKIP() << "can't mount a small file system here: " << report;
  }
  EXPECT_EQ(report, "io_error: Couldn't write " + (temp.path() / "main/SKILL.md").string() +
                        ": No space left on device (os error 28).\n"
                        "main\n"
                        "then written\n");
#else
  GTEST_SKIP() << "mounting a small file system is done on Linux only";
#endif
}

}  // namespace
}  // namespace skill_test

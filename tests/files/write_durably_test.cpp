#include "files/write_durably.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "support/contents.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using support::contents;

std::size_t entries(const fs::path& dir) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(WriteDurably, NewFileTakesTheModeThroughTheUmask) {
  support::TempDir temp;
  const fs::path path = temp.path() / "notes.json";
  const mode_t mask = ::umask(027);
  EXPECT_EQ(files::write_durably(path.string(), "new\n", 0666), 0);
  ::umask(mask);
  EXPECT_EQ(contents(path), "new\n");
  EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0640));
  EXPECT_EQ(entries(temp.path()), 1u);
}

TEST(WriteDurably, ReplacedFileKeepsItsPermissionBits) {
  support::TempDir temp;
  const fs::path path = temp.path() / "notes.json";
  std::ofstream(path) << "old\n";
  fs::permissions(path, static_cast<fs::perms>(0604));
  EXPECT_EQ(files::write_durably(path.string(), "new\n", 0600), 0);
  EXPECT_EQ(contents(path), "new\n");
  EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0604));
  EXPECT_EQ(entries(temp.path()), 1u);
}

TEST(WriteDurably, LinkIsKeptAndItsTargetWritten) {
  support::TempDir temp;
  fs::create_directories(temp.path() / "real");
  const fs::path target = temp.path() / "real/notes.json";
  std::ofstream(target) << "old\n";
  const fs::path link = temp.path() / "notes.json";
  fs::create_symlink("real/notes.json", link);
  EXPECT_EQ(files::write_durably(link.string(), "new\n", 0600), 0);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(fs::read_symlink(link), "real/notes.json");
  EXPECT_EQ(contents(target), "new\n");
  EXPECT_EQ(entries(temp.path() / "real"), 1u);
}

TEST(WriteDurably, FailureLeavesNoTemporaryFile) {
  support::TempDir temp;
  fs::create_directories(temp.path() / "notes.json");  // a folder where the file should be
  EXPECT_EQ(files::write_durably((temp.path() / "notes.json").string(), "new\n", 0600), EISDIR);
  EXPECT_EQ(entries(temp.path()), 1u);
  EXPECT_EQ(files::write_durably((temp.path() / "absent/notes.json").string(), "new\n", 0600),
            ENOENT);
}

}  // namespace

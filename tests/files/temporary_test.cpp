#include "files/temporary.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>

#include "support/contents.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using support::contents;

files::Folder open_folder(const fs::path& path) {
  auto folder = files::Folder::open(path.string());
  EXPECT_TRUE(folder);
  return std::move(*folder);
}

TEST(TemporaryNames, AreHiddenBesideTheFileAndAllDifferent) {
  const auto names = files::temporary_names("SKILL.md");
  const std::string stem = ".SKILL.md." + std::to_string(::getpid()) + ".";
  ASSERT_GT(names.size(), 1u);
  for (const auto& name : names) {
    EXPECT_TRUE(name.starts_with(stem)) << name;
    EXPECT_EQ(name.size(), stem.size() + 16) << name;
  }
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST(Temporary, TakenNamesAreSkippedAndLeftAsTheyAre) {
  support::TempDir temp;
  std::ofstream(temp.path() / "victim") << "precious\n";
  fs::create_symlink(temp.path() / "victim", temp.path() / ".a");
  std::ofstream(temp.path() / ".b") << "someone else's\n";
  const auto folder = open_folder(temp.path());
  const std::string names[] = {".a", ".b", ".c"};
  {
    auto temporary = files::Temporary::create(folder, names, 0644);
    ASSERT_TRUE(temporary);
    EXPECT_EQ(temporary->name(), ".c");
    EXPECT_EQ(temporary->write("mine\n"), 0);
  }
  EXPECT_EQ(contents(temp.path() / "victim"), "precious\n");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(temp.path() / ".a")));
  EXPECT_EQ(contents(temp.path() / ".b"), "someone else's\n");
  EXPECT_FALSE(fs::exists(temp.path() / ".c"));  // not put in place: removed

  const auto all_taken = files::Temporary::create(folder, std::span(names, 2), 0644);
  ASSERT_FALSE(all_taken);
  EXPECT_EQ(all_taken.error(), EEXIST);
}

TEST(Temporary, PlacedNewOnlyWhereNothingStands) {
  support::TempDir temp;
  const auto folder = open_folder(temp.path());
  const auto names = files::temporary_names("file");
  {
    auto first = files::Temporary::create(folder, names, 0644);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->write("first\n"), 0);
    EXPECT_EQ(first->place_new("file"), 0);
  }
  {
    auto second = files::Temporary::create(folder, files::temporary_names("file"), 0644);
    ASSERT_TRUE(second);
    ASSERT_EQ(second->write("second\n"), 0);
    EXPECT_EQ(second->place_new("file"), EEXIST);
  }
  EXPECT_EQ(contents(temp.path() / "file"), "first\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);
}

TEST(Folder, ChildrenAreNeverReachedThroughALink) {
  support::TempDir temp;
  fs::create_directories(temp.path() / "real");
  fs::create_directory_symlink(temp.path() / "real", temp.path() / "link");
  std::ofstream(temp.path() / "file") << "x";
  const auto folder = open_folder(temp.path());
  EXPECT_TRUE(folder.open_child("real"));
  const auto link = folder.open_child("link");
  ASSERT_FALSE(link);
  EXPECT_TRUE(link.error() == ELOOP || link.error() == ENOTDIR) << link.error();
  EXPECT_EQ(folder.open_child("file").error(), ENOTDIR);
  EXPECT_EQ(folder.open_child("absent").error(), ENOENT);
  EXPECT_EQ(folder.make_child("real"), EEXIST);
  // The folder given by path may itself be a link.
  EXPECT_TRUE(files::Folder::open((temp.path() / "link").string()));
}

}  // namespace

// What a save cut short leaves beside the notes file, and what the stand-in clears at start.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "files/folder.hpp"
#include "files/temporary.hpp"
#include "standin_process.hpp"

namespace standin_test {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended and been reaped, so no process has it now.
pid_t ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A save killed while writing: the temporary file is made as a save makes it, then the
// writer gets SIGKILL, so nothing of its own removes the file. Gives the writer's id.
pid_t killed_while_saving(const fs::path& folder, const std::string& name) {
  const pid_t child = ::fork();
  if (child == 0) {
    auto open = files::Folder::open(folder.string());
    if (open) {
      auto temporary = files::Temporary::create(*open, files::temporary_names(name), 0600);
      // A write that failed would leave no half-written file: the writer ends, not killed.
      if (temporary && temporary->write("{\"pages\":[") == 0) ::raise(SIGKILL);
    }
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? child : -1;
}

std::set<std::string> entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(StandInStart, RemovesItsOwnTemporaryFilesWhoseWriterIsGoneAndNothingElse) {
  support::TempDir dir;
  const fs::path notes = dir.path() / "notes.json";
  fs::copy_file(STANDIN_TEST_NOTES, notes);
  const pid_t killed = killed_while_saving(dir.path(), "notes.json");
  ASSERT_GT(killed, 0);
  const std::string dead = std::to_string(ended_process());
  const std::string digits = "0123456789abcdef";

  // Each kept file differs from a stale temporary file of notes.json in one way.
  const std::set<std::string> kept = {
      ".notes.json." + std::to_string(::getpid()) + "." + digits,  // its writer lives
      ".notes.json.1." + digits,                                   // pid 1 lives, ours or not
      ".other.json." + dead + "." + digits,                        // another file's
      "notes.json." + dead + "." + digits,                         // not hidden
      ".notes.json." + dead + ".0123456789ABCDEF",                 // other digits
      ".notes.json." + dead + ".0123456789abcde",                  // too few digits
      ".notes.json." + dead + "." + digits + ".x",                 // something after
      ".notes.json.0" + dead + "." + digits,                       // no pid is written so
      ".notes.json.-" + dead + "." + digits,
  };
  for (const std::string& name : kept) std::ofstream(dir.path() / name) << "keep";
  const std::string folder = ".notes.json." + dead + ".fedcba9876543210";
  const std::string link = ".notes.json." + dead + ".1111111111111111";
  fs::create_directory(dir.path() / folder);
  fs::create_symlink(notes, dir.path() / link);
  const std::string stale = ".notes.json." + dead + "." + digits;
  std::ofstream(dir.path() / stale) << "{\"pages\":[";

  std::set<std::string> before = entries(dir.path());
  ASSERT_EQ(before.size(), kept.size() + 5);  // the notes, both leftovers, folder and link

  // It listens only once the folder is cleared.
  StandIn standin({"--notes", notes.string()});
  std::set<std::string> expected = kept;
  expected.insert({"notes.json", folder, link});
  EXPECT_EQ(entries(dir.path()), expected);
}

}  // namespace
}  // namespace standin_test

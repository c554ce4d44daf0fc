// The lines standin/README.md gives for keeping a stand-in running work pasted into a fresh
// shell, the first time: the first olvek command finds the stand-in listening.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell.hpp"
#include "support/contents.hpp"

namespace standin_test {
namespace {

// The indented block under "## Keeping it running", as a reader copies it.
std::string keep_running_block() {
  const std::string readme =
      support::contents(std::filesystem::path(STANDIN_SAMPLE_NOTES).parent_path() / "README.md");
  std::size_t at = readme.find("\n    ", readme.find("## Keeping it running"));
  std::string block;
  while (at != std::string::npos && readme.compare(at, 5, "\n    ") == 0) {
    const std::size_t end = readme.find('\n', at + 1);
    block += readme.substr(at + 5, end - at - 5) + "\n";
    at = end;
  }
  return block;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

TEST(StandInReadme, KeepingItRunningAnswersTheFirstCommand) {
  std::string block = keep_running_block();
  ASSERT_NE(block.find("olvek status"), std::string::npos) << block;
  // The paths are the repository's; the test runs elsewhere.
  replace_all(block, "build/release/standin/olvek-standin", STANDIN_BINARY);
  replace_all(block, "build/release/src/olvek", OLVEK_BINARY);
  replace_all(block, "standin/sample-notes.json", STANDIN_SAMPLE_NOTES);
  support::TempDir home;
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    const support::Result r = in_shell(block + "kill \"$!\"; wait \"$!\"; rm -rf \"$dir\"\n",
                                       {{"HOME", home.path().string()}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // olvek status, piped, is the first document; an unreachable app would be an error.
    EXPECT_EQ(r.out.rfind("{\"access\":\"on\"", 0), 0u) << r.out << r.err;
  }
}

}  // namespace
}  // namespace standin_test

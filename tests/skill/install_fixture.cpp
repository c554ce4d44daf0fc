#include "install_fixture.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/child.hpp"

namespace skill_test {

void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::map<std::string, ino_t> snapshot(const fs::path& dir) {
  std::map<std::string, ino_t> entries;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    struct stat info{};
    ::lstat(entry.path().c_str(), &info);
    entries[fs::relative(entry.path(), dir).string()] = info.st_ino;
  }
  return entries;
}

void expect_failure(const std::expected<skill::Outcome, rpc::Failure>& result,
                    std::string_view code, const std::string& message,
                    std::optional<std::string> hint) {
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, code);
  EXPECT_EQ(result.error().message, message);
  EXPECT_EQ(result.error().hint, hint);
}

std::string in_child(const std::function<std::string()>& step) {
  const support::ChildEnd end = support::run_in_child([&step](int out) {
    const std::string text = step();
    return ::write(out, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3;
  });
  if (!WIFEXITED(end.status) || WEXITSTATUS(end.status) != 0) {
    return "child failed with status " + std::to_string(end.status);
  }
  return end.output;
}

}  // namespace skill_test

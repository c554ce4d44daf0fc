#pragma once

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "skill/install.hpp"
#include "support/contents.hpp"

namespace skill_test {

namespace fs = std::filesystem;
using support::contents;

// Shaped like the real bundle: two skills, one with a nested folder.
inline constexpr skill::SkillFile files[] = {
    {"main/SKILL.md", "main skill\n"},
    {"study/SKILL.md", "study skill\n"},
    {"study/methods/quiz.md", "quiz\n"},
};

// Writes `text` at `path`, making the folders on the way.
void put(const fs::path& path, const std::string& text);

// Every entry below `dir` with its inode: a rename or a new file shows up as a change.
std::map<std::string, ino_t> snapshot(const fs::path& dir);

void expect_failure(const std::expected<skill::Outcome, rpc::Failure>& result,
                    std::string_view code, const std::string& message,
                    std::optional<std::string> hint);

inline const std::string differs_hint = "Run again with --force to replace it.";

// Runs `step` in a forked child and gives the text it returned, or what went wrong with the
// child: for what the test process itself must not do (drop privileges, mount).
std::string in_child(const std::function<std::string()>& step);

}  // namespace skill_test

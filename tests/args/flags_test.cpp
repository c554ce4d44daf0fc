#include "args/flags.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "args/help.hpp"

namespace args {
namespace {

// The flags block's entry lines: two spaces, the flag words, two spaces or more, the text.
std::vector<std::string_view> entry_lines() {
  std::vector<std::string_view> out;
  for (std::string_view text = help_parts().flag_lines; !text.empty();) {
    const std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(text.size(), line.size() + 1));
    if (line.starts_with("  -")) out.push_back(line);
  }
  return out;
}

// The flag words of an entry line's column: "--json / --text", "-h, --help", "--socket <path>".
std::vector<std::string_view> flag_words(std::string_view line) {
  std::vector<std::string_view> out;
  std::string_view column = line.substr(2, line.find("  ", 2) - 2);
  while (!column.empty()) {
    std::string_view word = column.substr(0, column.find(' '));
    column.remove_prefix(std::min(column.size(), word.size() + 1));
    if (word.ends_with(',')) word.remove_suffix(1);
    if (word.starts_with('-')) out.push_back(word);
  }
  return out;
}

TEST(GlobalFlags, EachParsesAndIsDescribedByTheFlagsBlock) {
  for (const GlobalFlag& flag : global_flags()) {
    SCOPED_TRACE(flag.name);
    for (const std::string_view name : {flag.name, flag.short_name}) {
      if (name.empty()) continue;
      std::vector<std::string> words{std::string(name)};
      if (!flag.placeholder.empty()) words.emplace_back("x");
      EXPECT_TRUE(parse(words)) << name;
    }
    const auto lines = entry_lines();
    const auto line = std::ranges::find_if(
        lines, [&](std::string_view l) { return std::ranges::count(flag_words(l), flag.name); });
    ASSERT_NE(line, lines.end());
    if (!flag.placeholder.empty()) {
      EXPECT_NE(line->find(std::string(flag.name) + " " + std::string(flag.placeholder)),
                std::string_view::npos);
    }
    // The line's text is the description, or the description and a parenthesis that the next
    // line goes on with.
    const std::string_view text = line->substr(line->find_first_not_of(' ', line->find("  ", 2)));
    ASSERT_TRUE(text.starts_with(flag.description)) << text;
    const std::string_view rest = text.substr(flag.description.size());
    EXPECT_TRUE(rest.empty() || (rest.starts_with(" (") && !rest.contains(')'))) << text;
  }
}

// So that the completions offer every flag the help lists.
TEST(GlobalFlags, TheFlagsBlockListsNoFlagWithoutARow) {
  for (const std::string_view line : entry_lines()) {
    for (const std::string_view word : flag_words(line)) {
      const auto named = [&](const GlobalFlag& g) {
        return g.name == word || g.short_name == word;
      };
      EXPECT_TRUE(word == "--" || std::ranges::any_of(global_flags(), named) ||
                  find_flag(word) != nullptr)
          << word;
    }
  }
}

}  // namespace
}  // namespace args

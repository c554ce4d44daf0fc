#include "args/help.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "args/flags.hpp"

namespace args {
namespace {

constexpr std::string_view flags_block_start = "Flags for every command:\n";

TEST(Help, GeneralHelpIsFourBlocksWithOneEmptyLineBetween) {
  const std::string help(general_help());
  EXPECT_TRUE(help.starts_with("Examples:\n  olvek status "));
  for (const char* block :
       {"\n\nCommands:\n", "\n\nQuery operators (search):\n", "\n\nFlags for every command:\n"}) {
    EXPECT_NE(help.find(block), std::string::npos) << block;
  }
  EXPECT_TRUE(
      help.ends_with("For agents: run `olvek skill` for instructions on using this well.\n"));
  EXPECT_FALSE(help.ends_with("\n\n"));
}

TEST(Help, CommandHelpIsItsTextThenTheFlagsBlock) {
  const std::string status(command_help(Command::Status));
  EXPECT_EQ(status.substr(0, status.find(flags_block_start)),
            "olvek status\n"
            "\n"
            "Checks Olvek is open with command line access on. Run it first; it exits 2\n"
            "when Olvek can't be reached, so `olvek status && ...` works as a guard.\n"
            "\n");
  const std::string general(general_help());
  EXPECT_EQ(status.substr(status.find(flags_block_start)),
            general.substr(general.find(flags_block_start)));
}

TEST(Help, EveryCommandHasItsOwnText) {
  for (std::size_t i = 0; i < command_count; ++i) {
    const auto command = static_cast<Command>(i);
    const std::string help(command_help(command));
    EXPECT_TRUE(help.starts_with("olvek " + std::string(name(command)))) << name(command);
  }
}

// Each command's entry of the command list: its lines, from the one that starts with its name
// (skill has two) to the next command's.
std::map<std::string, std::string, std::less<>> command_list_entries() {
  std::map<std::string, std::string, std::less<>> entries;
  std::string current;
  std::string_view list = help_parts().commands;
  while (!list.empty()) {
    const std::string_view line = list.substr(0, list.find('\n') + 1);
    list.remove_prefix(line.size());
    if (!line.starts_with("   ")) current = line.substr(2, line.find(' ', 2) - 2);
    entries[current] += line;
  }
  return entries;
}

TEST(Help, EachRowsSummaryIsItsLineOfTheCommandList) {
  const auto entries = command_list_entries();
  EXPECT_EQ(entries.size(), command_count);
  for (std::size_t i = 0; i < command_count; ++i) {
    const CommandRow& r = row(static_cast<Command>(i));
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(entries.contains(r.name));
    const std::string& entry = entries.find(r.name)->second;
    EXPECT_TRUE(entry.substr(0, entry.find('\n')).ends_with("  " + std::string(r.summary)))
        << entry;
  }
}

// A flag the flags block describes is named there; every other one in the command's own text
// and, with the placeholder of its row, in its entry of the command list. (Skill's own text
// gives --dir a real folder, so the placeholder is looked for in the list only.)
TEST(Help, EachCommandNamesItsFlagsWithTheirPlaceholders) {
  const auto entries = command_list_entries();
  const std::string_view flag_lines = help_parts().flag_lines;
  for (std::size_t i = 0; i < command_count; ++i) {
    const CommandRow& r = row(static_cast<Command>(i));
    ASSERT_TRUE(entries.contains(r.name)) << r.name;
    const std::string& entry = entries.find(r.name)->second;
    for (const std::string_view name : r.flags) {
      const Flag* flag = find_flag("--" + std::string(name));
      ASSERT_NE(flag, nullptr) << name;
      const std::string word = "--" + std::string(name);
      SCOPED_TRACE(std::string(r.name) + " " + word);
      if (flag_lines.find("  " + word + " ") != std::string_view::npos) continue;
      EXPECT_NE(r.help.find(word), std::string_view::npos);
      const std::string written =
          flag->placeholder.empty() ? word : word + " " + std::string(flag->placeholder);
      EXPECT_NE(entry.find(written), std::string::npos) << entry;
    }
  }
}

TEST(Help, ShortUsage) {
  EXPECT_EQ(short_usage(),
            "Usage: olvek <command> [args] [flags]\n\n  olvek status\n  olvek search \"moving to "
            "Berlin\"\n\nRun: olvek --help\n");
}

}  // namespace
}  // namespace args

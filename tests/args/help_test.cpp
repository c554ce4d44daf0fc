#include "args/help.hpp"

#include <gtest/gtest.h>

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

TEST(Help, ShortUsage) {
  EXPECT_EQ(short_usage(),
            "Usage: olvek <command> [args] [flags]\n\n  olvek status\n  olvek search \"moving to "
            "Berlin\"\n\nRun: olvek --help\n");
}

}  // namespace
}  // namespace args

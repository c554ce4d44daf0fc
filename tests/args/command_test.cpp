#include "args/command.hpp"

#include <gtest/gtest.h>

namespace args {
namespace {

TEST(Command, NamesRoundTripInTableOrder) {
  EXPECT_EQ(
      command_list(),
      "status, search, read, pages, links, context, open, append, set, delete, revert, skill");
  for (std::size_t i = 0; i < command_count; ++i) {
    const auto command = static_cast<Command>(i);
    EXPECT_EQ(from_name(name(command)), command);
  }
}

TEST(Command, FromNameIsExact) {
  for (const char* word : {"Status", "STATUS", " status", "status ", "", "-", "skills"}) {
    EXPECT_EQ(from_name(word), std::nullopt) << word;
  }
}

}  // namespace
}  // namespace args

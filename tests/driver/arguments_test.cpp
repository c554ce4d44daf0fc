#include "arguments.hpp"

#include <gtest/gtest.h>

namespace driver {
namespace {

using Words = std::vector<std::string>;

Arguments of(std::vector<const char*> argv) { return arguments(argv); }

TEST(Arguments, DevInsertedOnlyForTheExactName) {
  EXPECT_EQ(of({"/usr/local/bin/olvek-dev", "status"}).words, (Words{"--dev", "status"}));
  EXPECT_EQ(of({"olvek-dev"}).words, (Words{"--dev"}));
  for (const char* other : {"olvek", "olvek-dev2", "Olvek-dev", "/x/olvek-dev/olvek", "olvek-de"}) {
    EXPECT_EQ(of({other, "status"}).words, (Words{"status"})) << other;
  }
  EXPECT_TRUE(of({}).words.empty());
}

TEST(Arguments, RefusesBytesThatAreNotUtf8ByPosition) {
  const auto bad = of({"olvek", "search", "caf\xe9"});
  ASSERT_TRUE(bad.refusal);
  EXPECT_EQ(bad.refusal->message, "Argument 2 isn't valid UTF-8.");
  EXPECT_EQ(bad.refusal->hint, "Pass every argument as UTF-8 text.");
  // Positions count what the user typed, not an inserted --dev.
  EXPECT_EQ(of({"olvek-dev", "\xc0\xaf"}).refusal->message, "Argument 1 isn't valid UTF-8.");

  const auto program = of({"/opt/\xff/olvek", "status"});
  ASSERT_TRUE(program.refusal);
  EXPECT_EQ(program.refusal->message, "The program path isn't valid UTF-8.");

  EXPECT_FALSE(of({"olvek", "caf\xc3\xa9", "\xf0\x9f\x99\x82"}).refusal);
}

}  // namespace
}  // namespace driver

#include "util/path.hpp"

#include <gtest/gtest.h>

namespace util {
namespace {

TEST(JoinPath, PutsOneSlashBetween) {
  EXPECT_EQ(join_path("/home/a", "b/c"), "/home/a/b/c");
  EXPECT_EQ(join_path("/home/a/", "b"), "/home/a/b");
  EXPECT_EQ(join_path("/", "b"), "/b");
}

}  // namespace
}  // namespace util

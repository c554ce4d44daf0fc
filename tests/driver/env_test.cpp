#include "env.hpp"

#include <gtest/gtest.h>

namespace driver {
namespace {

TEST(Env, DataFolderFromHome) {
  EXPECT_EQ(make_env("/Users/a", nullptr, false, false).data_dir,
            "/Users/a/Library/Application Support");
  EXPECT_EQ(make_env("/Users/a/", nullptr, false, false).data_dir,
            "/Users/a/Library/Application Support");
  EXPECT_EQ(make_env("/Users/a", nullptr, false, false).home, "/Users/a");
}

TEST(Env, EmptyOrUnsetOrNotUtf8) {
  for (const char* home : {static_cast<const char*>(nullptr), ""}) {
    const Env env = make_env(home, home, true, false);
    EXPECT_EQ(env.data_dir, std::nullopt);
    EXPECT_EQ(env.home, std::nullopt);
    EXPECT_EQ(env.socket, std::nullopt);
  }
  const Env env = make_env("/Users/\xff", "/tmp/\xff.sock", false, true);
  EXPECT_EQ(env.data_dir, std::nullopt);
  EXPECT_EQ(env.home, "/Users/\xff");
  EXPECT_EQ(env.socket, std::nullopt);
}

TEST(Env, SocketTimeoutAndTerminals) {
  const Env env = make_env(nullptr, "/tmp/b.sock", false, true);
  EXPECT_EQ(env.socket, "/tmp/b.sock");
  EXPECT_EQ(env.timeout, std::chrono::seconds(12));
  EXPECT_FALSE(env.stdout_is_terminal);
  EXPECT_TRUE(env.stdin_is_terminal);
}

}  // namespace
}  // namespace driver

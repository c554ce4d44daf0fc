#include "rpc/listener_user.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "rpc/connect.hpp"
#include "support/fake_app.hpp"
#include "support/temp_dir.hpp"

namespace rpc {
namespace {

using namespace std::chrono_literals;

TEST(ListenerUser, OnlyTheSameUserOrRootIsTrusted) {
  struct Case {
    uid_t listener, ours;
    bool trusted;
  };
  const Case cases[] = {
      {501, 501, true}, {0, 501, true},      {0, 0, true},        {502, 501, false},
      {501, 0, false},  {65534, 501, false}, {501, 65534, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.listener) + " for " + std::to_string(c.ours));
    EXPECT_EQ(trusted_listener(c.listener, c.ours), c.trusted);
  }
}

TEST(ListenerUser, IsTheUserWhoListens) {
  support::TempDir dir;
  const std::string path = (dir.path() / "s.sock").string();
  support::FakeApp app(path, {});
  const auto connection = connect_to(path, 5s, std::chrono::steady_clock::now() + 5s);
  ASSERT_TRUE(connection) << connection.error().message;
  const auto uid = listener_uid(connection->reader);
  ASSERT_TRUE(uid);
  EXPECT_EQ(*uid, ::geteuid());
}

}  // namespace
}  // namespace rpc

#include "resolve_socket.hpp"

#include <gtest/gtest.h>

#include "rpc/hints.hpp"

namespace driver {
namespace {

struct Case {
  const char* name;
  std::optional<std::string> flag;
  bool dev;
  const char* home;
  const char* variable;
  std::string expected;  // the path, or "!" and the failure's code
};

TEST(ResolveSocket, Precedence) {
  const std::string normal = "/Users/me/Library/Application Support/olvek/cli/cli.sock";
  const std::string dev = "/Users/me/Library/Application Support/olvek-dev/cli/cli.sock";
  const Case cases[] = {
      {"flag and dev", "/tmp/a.sock", true, "/Users/me", "/tmp/b.sock", "!usage"},
      {"flag and dev without home", "/tmp/a.sock", true, nullptr, nullptr, "!usage"},
      {"flag wins over variable", "/tmp/a.sock", false, "/Users/me", "/tmp/b.sock", "/tmp/a.sock"},
      {"dev ignores variable", std::nullopt, true, "/Users/me", "/tmp/b.sock", dev},
      {"empty variable is unset", std::nullopt, false, "/Users/me", "", normal},
      {"variable without home", std::nullopt, false, nullptr, "/tmp/b.sock", "/tmp/b.sock"},
      {"dev without home", std::nullopt, true, nullptr, "/tmp/b.sock", "!app_unreachable"},
      {"empty home", std::nullopt, false, "", nullptr, "!app_unreachable"},
      {"home with separator", std::nullopt, false, "/Users/me/", nullptr, normal},
      {"unexpanded tilde", "~/x.sock", false, "/Users/me", nullptr, "~/x.sock"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Env env = make_env(c.home, c.variable, false, false);
    const auto path = resolve_socket({c.flag, c.dev, args::Format::None}, env);
    if (c.expected.starts_with('!')) {
      ASSERT_FALSE(path);
      EXPECT_EQ(path.error().code, c.expected.substr(1));
    } else {
      ASSERT_TRUE(path) << path.error().message;
      EXPECT_EQ(*path, c.expected);
    }
  }
}

TEST(ResolveSocket, FailureTexts) {
  const auto both = resolve_socket({"/tmp/a", true, args::Format::None}, Env{});
  EXPECT_EQ(both.error().message, "--socket and --dev both pick the socket; give one.");
  EXPECT_EQ(both.error().hint, "Run: olvek --help");
  const auto home = resolve_socket({}, Env{});
  EXPECT_EQ(home.error().message, "Can't find Olvek's data folder: HOME isn't set.");
  EXPECT_EQ(home.error().hint, rpc::access_hint);
}

}  // namespace
}  // namespace driver

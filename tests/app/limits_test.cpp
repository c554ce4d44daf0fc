// Runaway input: a reply flood, also under a memory limit, stdin that never ends, and a
// request that would be larger than the longest line.
#include <string>

#include "app/app_fixture.hpp"
#include "util/size_limit.hpp"

namespace app_test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// Whether RLIMIT_AS holds a child to its limit.
#ifdef __linux__
constexpr bool address_space_limit_holds = true;
#else
constexpr bool address_space_limit_holds = false;
#endif

// The greeting, the command's request read, then a result that never ends.
std::vector<FakeApp::Step> flooding() {
  auto script = FakeApp::greeting();
  script.push_back(FakeApp::read());
  script.push_back(FakeApp::send(R"({"id":2,"result":")"));
  script.push_back(FakeApp::flood(std::string(1 << 16, 'x')));
  return script;
}

TEST_F(AppTest, ReplyFloodEndsAtTheLimit) {
  // The cap is the program's own: it needs no memory limit.
  serve(flooding());
  expect_outcome(olvek({"search", "x"}),
                 failed("internal", "Olvek sent a reply larger than 256 MiB.", std::nullopt, 5));
}

TEST_F(AppTest, ReplyFloodUnderAMemoryLimitEndsOutOfMemory) {
  if (!address_space_limit_holds) {
    GTEST_SKIP() << "only Linux limits a process's address space: macOS 12 and later refuse "
                    "RLIMIT_AS below what a process already maps, macOS 11 ignores it";
  }
  if (sanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit here";
  serve(flooding());
  auto job = piped({"search", "x"});
  job.memory_limit = std::size_t{96} << 20;
  expect_outcome(support::launch(job),
                 failed("internal", "Not enough memory to finish.", std::nullopt, 5));
}

TEST_F(AppTest, StdinThatNeverEndsIsRefusedAtTheLimit) {
  serve({});
  auto job = piped({"-c", "yes | \"$OLVEK\" append -"});
  job.program = "/bin/sh";
  job.env["OLVEK"] = OLVEK_BINARY;
  expect_outcome(support::launch(job), failed("usage", "The text on stdin is larger than 256 MiB.",
                                              "Pipe in a shorter text.", 1));
  EXPECT_FALSE(app().accepted());
}

TEST_F(AppTest, RequestOverTheLimitIsRefusedBeforeConnecting) {
  // Six bytes each once escaped: a text within stdin's own limit, a request past the line's.
  const std::string text(util::max_message_size / 6 + 1, '\x01');
  const Outcome refused =
      failed("usage", "The request would be larger than 256 MiB.", "Pipe in a shorter text.", 1);
  serve({});
  expect_outcome(olvek({"append", "-"}, text), refused);
  EXPECT_FALSE(app().accepted());
  // With nothing listening either, the refusal comes first.
  m_app.reset();
  expect_outcome(olvek({"append", "-"}, text), refused);
}

}  // namespace
}  // namespace app_test

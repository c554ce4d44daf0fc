// Runaway input: a reply flood under a memory limit, stdin that never ends, and a request
// that would be larger than the longest line.
#include <string>

#include "app/app_fixture.hpp"
#include "rpc/size_limit.hpp"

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

// The greeting, the command's request read, then a result that never ends.
std::vector<FakeApp::Step> flooding() {
  auto script = FakeApp::greeting();
  script.push_back(FakeApp::read());
  script.push_back(FakeApp::send(R"({"id":2,"result":")"));
  script.push_back(FakeApp::flood(std::string(1 << 16, 'x')));
  return script;
}

TEST_F(AppTest, ReplyFloodEndsWithTheLimitOrOutOfMemory) {
  if (sanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit here";
  struct Case {
    std::size_t memory_limit;
    std::string message;
  };
  const Case cases[] = {
      {std::size_t{1} << 30, "Olvek sent a reply larger than 256 MiB."},
      {std::size_t{96} << 20, "Not enough memory to finish."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    serve(flooding());
    auto job = piped({"search", "x"});
    job.memory_limit = c.memory_limit;
    expect_outcome(support::launch(job), failed("internal", c.message, std::nullopt, 5));
  }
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
  const std::string text(rpc::max_message_size / 6 + 1, '\x01');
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

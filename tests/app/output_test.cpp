// Standard output that fails or is slow: a write that fails, a reader that left, a non-blocking
// pipe drained slowly.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/app_fixture.hpp"

namespace app_test {
namespace {

const std::string status_result = R"({"ok":true})";

// A stdout whose every write fails, and the error the program then reports.
struct FailingStdout {
  const char* name;
  const char* file;
  bool read_only;
  std::string error;
};

void PrintTo(const FailingStdout& stdout_file, std::ostream* out) { *out << stdout_file.name; }

const FailingStdout failing_stdouts[] = {
    {"FullDevice", "/dev/full", false, "No space left on device (os error 28)"},
    // Fails on every system, with the same number everywhere.
    {"OpenForReading", "/dev/null", true, "Bad file descriptor (os error 9)"},
};

class FailingStdoutTest : public AppTest, public testing::WithParamInterface<FailingStdout> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(GetParam().file)) {
      GTEST_SKIP() << "no " << GetParam().file
                   << " here (macOS has no /dev/full); OpenForReading fails a write anywhere";
    }
  }

  // A piped run whose stdout is the failing one.
  support::Launch failing(Words args) const {
    auto job = piped(std::move(args));
    job.stdout_file = GetParam().file;
    job.stdout_read_only = GetParam().read_only;
    return job;
  }

  std::string cant_write_line() const {
    return "olvek: Couldn't write the output: " + GetParam().error + ".\n";
  }
};

TEST_P(FailingStdoutTest, FailedWriteOfTheResultIsAFailure) {
  serve(FakeApp::answering(R"({"hits":[]})"));
  expect_outcome(support::launch(failing({"search", "x"})), {"", cant_write_line(), 5});
}

TEST_P(FailingStdoutTest, FailingRunKeepsItsOwnReportWhenOutputFails) {
  // Nobody at the socket: the run fails as ever; the error document is lost, not reported.
  const Outcome expected =
      failed("app_unreachable",
             "Olvek isn't answering: it's closed, or command line access is off.", access, 2);
  expect_outcome(support::launch(failing({"status"})), {"", expected.err, 2});
}

TEST_P(FailingStdoutTest, HelpThatCantBeWrittenIsAFailure) {
  const auto r = support::launch(failing({"--help"}));
  EXPECT_EQ(r.err, cant_write_line());
  EXPECT_EQ(r.exit_code, 5);
}

INSTANTIATE_TEST_SUITE_P(Stdout, FailingStdoutTest, testing::ValuesIn(failing_stdouts),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AppTest, ReaderThatLeftChangesNothing) {
  serve(FakeApp::answering(status_result));
  auto job = piped({"status"});
  job.stdout_broken = true;
  expect_outcome(support::launch(job), {"", "", 0});
}

// A JSON string of exactly `size` bytes whose every position reads differently, so a page lost,
// repeated or changed shows.
std::string numbered(std::size_t size) {
  std::string body;
  for (std::size_t i = 0; body.size() < size; ++i) body += std::to_string(i) + ' ';
  body.resize(size - 2);
  return "\"" + body + "\"";
}

// How a piped result is read. On Linux its pages are lent to the pipe, which keeps them, not
// copies, until they are read.
struct PipeReader {
  const char* name;
  std::optional<int> pipe_size;
  std::size_t read_size;
  bool nonblocking;
  bool after_exit;
};

void PrintTo(const PipeReader& reader, std::ostream* out) { *out << reader.name; }

const PipeReader pipe_readers[] = {
    {"AsItComes", std::nullopt, 65536, false, false},
    // A pipe of one page taken a little at a time: every splice stops short and waits.
    {"SlowlyFromOnePage", 4096, 1000, false, false},
    {"SlowlyFromOnePageNonBlocking", 4096, 1000, true, false},
    // Not a byte read before the program has ended: what it lent must outlive its store, and
    // nothing may have written into it since.
    {"AfterTheProgramEnded", 1 << 20, 65536, false, true},
};

class PipedResultTest : public AppTest, public testing::WithParamInterface<PipeReader> {
 protected:
  void SetUp() override {
#ifndef __linux__
    if (GetParam().after_exit) GTEST_SKIP() << "only Linux makes a pipe hold a whole result";
#endif
  }
};

TEST_P(PipedResultTest, ArrivesExactlyAtEverySize) {
  const PipeReader& reader = GetParam();
  constexpr std::size_t page = 4096;
  constexpr std::size_t pipe_capacity = 65536;
  // Where the result begins in the reply line, and so in the store that is lent.
  const std::size_t offset = FakeApp::reply(2, "").size() - 2;
  const std::size_t sizes[] = {
      2,
      page - offset - 1,
      page - offset,
      page - offset + 1,
      page,
      pipe_capacity - 1,
      pipe_capacity,
      pipe_capacity + 1,
      // Past what the pipe holds, read after the end or not: the pipe is then made to hold it.
      (std::size_t{1} << 19) + 3,
  };
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const std::string result = numbered(size);
    serve(FakeApp::answering(result));
    auto job = piped({"search", "x"});
    job.stdout_pipe_size = reader.pipe_size;
    job.stdout_read_size = reader.read_size;
    job.stdout_nonblocking = reader.nonblocking;
    job.stdout_read_after_exit = reader.after_exit;
    expect_outcome(support::launch(job), {result + "\n", "", 0});
  }
}

INSTANTIATE_TEST_SUITE_P(Stdout, PipedResultTest, testing::ValuesIn(pipe_readers),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AppTest, ReaderThatLeavesMidResultChangesNothing) {
  // Far more than a pipe holds: the reader goes while the result is still being written.
  const std::string result = numbered(4 << 20);
  serve(FakeApp::answering(result));
  auto job = piped({"search", "x"});
  job.stdout_read_limit = 100000;
  const auto r = support::launch(job);
  EXPECT_TRUE(result.starts_with(r.out));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(AppTest, NonBlockingOutputGetsTheWholeResult) {
  // Far more than a pipe holds, so writing meets a full pipe again and again.
  const std::string big = "\"" + std::string(4 << 20, 'r') + "\"";
  serve(FakeApp::answering(big));
  auto job = piped({"search", "x"});
  job.stdout_nonblocking = true;
  expect_outcome(support::launch(job), {big + "\n", "", 0});
}

}  // namespace
}  // namespace app_test

// Standard output that fails or is slow: a write that fails, a reader that left, a non-blocking
// pipe drained slowly.
#include <filesystem>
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

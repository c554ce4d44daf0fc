// Standard output that fails or is slow: a full device, a reader that left, a non-blocking
// pipe drained slowly.
#include <string>

#include "app/app_fixture.hpp"

namespace app_test {
namespace {

const std::string status_result = R"({"ok":true})";

TEST_F(AppTest, FailedWriteOfTheResultIsAFailure) {
  serve(FakeApp::answering(R"({"hits":[]})"));
  auto job = piped({"search", "x"});
  job.stdout_file = "/dev/full";
  expect_outcome(
      support::launch(job),
      {"", "olvek: Couldn't write the output: No space left on device (os error 28).\n", 5});
}

TEST_F(AppTest, FailingRunKeepsItsOwnReportWhenOutputFails) {
  // Nobody at the socket: the run fails as ever; the error document is lost, not reported.
  auto job = piped({"status"});
  job.stdout_file = "/dev/full";
  const Outcome expected =
      failed("app_unreachable",
             "Olvek isn't answering: it's closed, or command line access is off.", access, 2);
  expect_outcome(support::launch(job), {"", expected.err, 2});
}

TEST_F(AppTest, HelpIntoAFullDeviceIsAFailure) {
  auto job = piped({"--help"});
  job.stdout_file = "/dev/full";
  const auto r = support::launch(job);
  EXPECT_EQ(r.err, "olvek: Couldn't write the output: No space left on device (os error 28).\n");
  EXPECT_EQ(r.exit_code, 5);
}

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

// The tool against the stand-in with a request longer than the stand-in takes: the stand-in's
// own refusal, which it sends before hanging up, is what the user sees.
#include <gtest/gtest.h>

#include <string>

#include "standin_process.hpp"
#include "support/launch.hpp"

namespace standin_test {
namespace {

TEST(LongRequest, RefusalSentBeforeTheHangUpIsReported) {
  StandIn standin;
  support::Launch job;
  job.args = {"append", "-"};
  job.env = {{"OLVEK_SOCKET", standin.socket().string()}, {"HOME", standin.folder().string()}};
  job.input = std::string(17 << 20, 'a');
  const support::Result r = support::launch(job);
  EXPECT_EQ(r.out,
            R"({"error":{"code":"usage","message":"The request line is longer than 16 MiB."}})"
            "\n");
  EXPECT_EQ(r.err, "olvek: The request line is longer than 16 MiB.\n");
  EXPECT_EQ(r.exit_code, 1);
}

}  // namespace
}  // namespace standin_test

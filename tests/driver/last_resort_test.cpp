#include "last_resort.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <new>
#include <stdexcept>
#include <string>

#include "output.hpp"
#include "support/child.hpp"
#include "writer.hpp"

namespace driver {
namespace {

TEST(UnexpectedFailure, NamesWhatEscaped) {
  struct Case {
    std::exception_ptr error;
    std::string message;
  };
  const Case cases[] = {
      {std::make_exception_ptr(std::bad_alloc()), "Not enough memory to finish."},
      {std::make_exception_ptr(std::bad_array_new_length()), "Not enough memory to finish."},
      {std::make_exception_ptr(std::runtime_error("boom")), "Unexpected failure: boom."},
      {std::make_exception_ptr(42), "Unexpected failure: an exception of unknown type."},
      {nullptr, "Unexpected failure: terminate called without an active exception."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const rpc::Failure failure = unexpected_failure(c.error);
    EXPECT_EQ(failure.code, "internal");
    EXPECT_EQ(failure.message, c.message);
    EXPECT_EQ(failure.hint, std::nullopt);
  }
}

TEST(ReportUnexpected, GoesThroughTheOneFailurePath) {
  StringWriter out, err;
  EXPECT_EQ(report_unexpected(std::make_exception_ptr(std::bad_alloc()), {true, out, err}), 5);
  EXPECT_EQ(out.text(), R"({"error":{"code":"internal","message":"Not enough memory to finish."}})"
                        "\n");
  EXPECT_EQ(err.text(), "olvek: Not enough memory to finish.\n");
}

void throw_error() { throw std::runtime_error("thrown in a noexcept"); }
void throws_through_noexcept() noexcept { throw_error(); }

TEST(ReportOnTerminate, ThrowOutOfNoexceptIsReportedAndEndsWithFive) {
  const support::ChildEnd end = support::run_in_child([](int pipe) {
    Output out(pipe);
    report_on_terminate({true, out, out});
    throws_through_noexcept();
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(end.status));
  EXPECT_EQ(WEXITSTATUS(end.status), 5);
  EXPECT_EQ(end.output,
            R"({"error":{"code":"internal","message":"Unexpected failure: thrown in a noexcept."}})"
            "\nolvek: Unexpected failure: thrown in a noexcept.\n");
}

}  // namespace
}  // namespace driver

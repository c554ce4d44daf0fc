#include "fail.hpp"

#include <gtest/gtest.h>

#include "writer.hpp"

namespace driver {
namespace {

struct Reported {
  std::string out, err;
  int code;
};

Reported report(const rpc::Failure& failure, bool json) {
  StringWriter out, err;
  const int code = fail(failure, {json, out, err});
  return {out.text(), err.text(), code};
}

TEST(Fail, JsonDocumentThenStderrLine) {
  const auto r = report({"usage", "No command given.", "Run: olvek --help"}, true);
  EXPECT_EQ(
      r.out,
      "{\"error\":{\"code\":\"usage\",\"message\":\"No command given.\",\"hint\":\"Run: olvek "
      "--help\"}}\n");
  EXPECT_EQ(r.err, "olvek: No command given. Run: olvek --help\n");
  EXPECT_EQ(r.code, 1);
}

TEST(Fail, HintAbsentOrEmpty) {
  const auto absent = report({"internal", "Socket error: x.", std::nullopt}, true);
  EXPECT_EQ(absent.out, "{\"error\":{\"code\":\"internal\",\"message\":\"Socket error: x.\"}}\n");
  EXPECT_EQ(absent.err, "olvek: Socket error: x.\n");
  const auto empty = report({"page_not_found", "No page.", ""}, true);
  EXPECT_EQ(empty.out,
            "{\"error\":{\"code\":\"page_not_found\",\"message\":\"No page.\",\"hint\":\"\"}}\n");
  EXPECT_EQ(empty.err, "olvek: No page. \n");
  EXPECT_EQ(empty.code, 4);
}

TEST(Fail, EscapedInTheDocumentRawOnStderr) {
  const auto r = report({"x", "a \"b\" \\ \t\n\u2192", std::nullopt}, true);
  EXPECT_EQ(r.out, "{\"error\":{\"code\":\"x\",\"message\":\"a \\\"b\\\" \\\\ \\t\\n\u2192\"}}\n");
  EXPECT_EQ(r.err, "olvek: a \"b\" \\ \t\n\u2192\n");
  EXPECT_EQ(r.code, 5);
}

TEST(Fail, TextFormatWritesNothingOnStdout) {
  const auto r = report({"timeout", "Olvek didn't answer in time.", "h"}, false);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "olvek: Olvek didn't answer in time. h\n");
  EXPECT_EQ(r.code, 2);
}

TEST(ExitCode, EveryKnownCodeAndTheRest) {
  const std::pair<const char*, int> table[] = {
      {"usage", 1},
      {"app_unreachable", 2},
      {"timeout", 2},
      {"protocol_mismatch", 2},
      {"index_missing", 3},
      {"page_not_found", 4},
      {"block_not_found", 4},
      {"ambiguous_ref", 4},
      {"not_agent_block", 6},
      {"changed_since_read", 6},
      {"stopped_by_user", 6},
      {"internal", 5},
      {"io_error", 5},
      {"Usage", 5},
      {"", 5},
      {"usage ", 5},
      {"something_new", 5},
  };
  for (const auto& [code, exit] : table) EXPECT_EQ(rpc::exit_code(code), exit) << code;
}

}  // namespace
}  // namespace driver

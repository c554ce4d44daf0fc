#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rpc/hints.hpp"
#include "support/fake_app.hpp"
#include "support/fake_app_fixture.hpp"
#include "support/launch.hpp"

namespace app_test {

using support::FakeApp;
using Words = std::vector<std::string>;

inline const std::string hello_line =
    R"({"id":1,"jsonrpc":"2.0","method":"hello","params":{"protocol":1}})";
inline const std::string access(rpc::access_hint);
inline const std::string busy(rpc::busy_hint);

// What one run of the program should show: stdout, stderr and exit code.
struct Outcome {
  std::string out;
  std::string err;
  int exit_code = 0;
};

// Quotes and backslashes escaped: all the test texts need.
inline std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The error document and the "olvek: " line of a failure.
inline Outcome failed(const std::string& code, const std::string& message,
                      const std::optional<std::string>& hint, int exit_code) {
  std::string document =
      R"({"error":{"code":")" + code + R"(","message":")" + escaped(message) + "\"";
  if (hint) document += R"(,"hint":")" + escaped(*hint) + "\"";
  document += "}}\n";
  return {document, "olvek: " + message + (hint ? " " + *hint : "") + "\n", exit_code};
}

inline void expect_outcome(const support::Result& actual, const Outcome& expected) {
  EXPECT_EQ(actual.out, expected.out);
  EXPECT_EQ(actual.err, expected.err);
  EXPECT_EQ(actual.exit_code, expected.exit_code);
}

// The fake app's fixture, with runs of the program that OLVEK_SOCKET points at its socket.
class AppTest : public support::FakeAppTest {
 protected:
  // A piped run with OLVEK_SOCKET set and HOME pointing at an empty folder.
  support::Launch piped(Words args, std::string input = {}) const {
    support::Launch job;
    job.args = std::move(args);
    job.input = std::move(input);
    job.env = {{"OLVEK_SOCKET", m_socket}, {"HOME", (m_dir.path() / "home").string()}};
    return job;
  }
  support::Result olvek(Words args, std::string input = {}) const {
    return support::launch(piped(std::move(args), std::move(input)));
  }
};

}  // namespace app_test

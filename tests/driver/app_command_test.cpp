#include "app_command.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_app.hpp"
#include "support/fake_app_fixture.hpp"
#include "writer.hpp"

namespace driver {
namespace {

using namespace std::chrono_literals;
using support::FakeApp;

class AppCommand : public support::FakeAppTest {};

TEST_F(AppCommand, TricklingAppTimesOutAtTheWholeRequestsDeadline) {
  // Spaces before the reply are allowed, each well within a single read's time-out; together
  // they last far past the deadline, and then the reply would come.
  std::vector<FakeApp::Step> script = FakeApp::greeting();
  script.push_back(FakeApp::read());
  for (int i = 0; i < 100; ++i) {
    script.push_back(FakeApp::send(" "));
    script.push_back(FakeApp::pause(20ms));
  }
  script.push_back(FakeApp::send(FakeApp::reply(2, "{}")));
  serve(script);
  Env env;
  env.socket = m_socket;
  env.deadline = 300ms;
  StringWriter out;
  StringWriter err;
  const int code = run_app_command({}, {}, env, -1, {true, out, err});
  EXPECT_EQ(code, 2);
  EXPECT_EQ(out.text(),
            R"({"error":{"code":"timeout","message":"Olvek didn't answer in time.","hint":)"
            R"("Olvek may be busy. Try again once; if it keeps happening, tell the user."}})"
            "\n");
  ASSERT_EQ(app().lines_read().size(), 2u);
  EXPECT_EQ(app().lines_read()[1], R"({"id":2,"jsonrpc":"2.0","method":"status","params":{}})");
}

}  // namespace
}  // namespace driver

// Replies holding numbers too large for a double (valid JSON) are read, the number as null.
#include "app_fixture.hpp"

namespace app_test {
namespace {

TEST_F(AppTest, NumberBeyondADoubleReadsAsNullInEveryReply) {
  const std::string greeting_with_huge_number =
      FakeApp::reply(1, R"({"appVersion":"1.4.2","protocol":1,"uptime":[1e400]})");
  struct Case {
    Words args;
    std::vector<FakeApp::Step> script;
    Outcome outcome;
  };
  const auto after_greeting = [&](std::string reply) {
    return std::vector<FakeApp::Step>{FakeApp::read(), FakeApp::send(greeting_with_huge_number),
                                      FakeApp::read(), FakeApp::send(std::move(reply))};
  };
  const Case cases[] = {
      {{"--version", "--text"},
       {FakeApp::read(), FakeApp::send(greeting_with_huge_number)},
       {"olvek 0.1.0\nOlvek app 1.4.2, protocol 1\n", "", 0}},
      {{"status", "--text"},
       after_greeting(FakeApp::reply(2, R"({"size":1e400,"app":"ok","n":-2E+999})")),
       {"app: ok\nn: null\nsize: null\n", "", 0}},
      // A depth that is no count indents nothing.
      {{"read", "p", "--text"},
       after_greeting(FakeApp::reply(2, R"({"blocks":[{"text":"a","ref":"r","depth":1e400}]})")),
       {"- a  r\n", "", 0}},
      // In JSON format the result passes as the app wrote it.
      {{"status"},
       after_greeting(FakeApp::reply(2, R"({"size":1e400})")),
       {"{\"size\":1e400}\n", "", 0}},
      {{"read", "p"},
       after_greeting(FakeApp::error_reply(
           2,
           R"({"code":1e400,"message":"No page.","data":{"code":"page_not_found","at":1e400}})")),
       failed("page_not_found", "No page.", std::nullopt, 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    serve(c.script);
    expect_outcome(olvek(c.args), c.outcome);
  }
}

}  // namespace
}  // namespace app_test

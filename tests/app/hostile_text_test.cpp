// Text from the app that holds terminal controls: shown visibly in text format and on stderr,
// passed through unchanged in JSON format.
#include "app_fixture.hpp"

namespace app_test {
namespace {

// A note that would clear the screen, set the window title, ring the bell, overwrite its own
// line and send an 8-bit control sequence introducer, with a CRLF line end, DEL and non-ASCII;
// then reorder what follows it and break a line without a line feed.
constexpr std::string_view hostile_json =
    R"(\u001b[2J\u001b]0;pwned\u0007 bell\u0007 over\rwrite crlf\r\nnext )"
    "\u009b"
    R"( del\u007f → — ok \u202eevil\u2069 a\u2028b)";
const std::string shown =
    "\u241b[2J\u241b]0;pwned\u2407 bell\u2407 over\u240dwrite crlf\r\nnext \ufffd del\u2421 "
    "\u2192 \u2014 ok \ufffdevil\ufffd a\ufffdb";

std::string note() { return "\"" + std::string(hostile_json) + "\""; }

TEST_F(AppTest, NoteTextCannotDriveTheTerminal) {
  struct Case {
    Words args;  // run in text format, and again with --json
    std::string result;
    std::string text;
  };
  const Case cases[] = {
      {{"search", "q"},
       R"({"hits":[{"text":)" + note() + R"(,"ref":"r1","page":{"title":"Inbox"}}]})",
       "1. " + shown + "\n   Inbox ·   r1\n"},
      {{"read", "Inbox"},
       R"({"page":{"title":"Inbox","ref":"p1"},"blocks":[{"text":)" + note() + R"(,"ref":"b1"}]})",
       "Inbox  p1\n\n- " + shown + "  b1\n"},
      {{"status"}, R"({"note":)" + note() + "}", "note: " + shown + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Words text_args = c.args;
    text_args.push_back("--text");
    serve(FakeApp::answering(c.result));
    expect_outcome(olvek(text_args), {c.text, "", 0});
    Words json_args = c.args;
    json_args.push_back("--json");
    serve(FakeApp::answering(c.result));
    expect_outcome(olvek(json_args), {c.result + "\n", "", 0});
  }
}

TEST_F(AppTest, AppErrorOnStderrCannotDriveTheTerminal) {
  const std::string error = R"({"code":1,"message":)" + note() +
                            R"(,"data":{"code":"page_not_found","hint":"\u001b[0m"}})";
  const std::string line = "olvek: " + shown + " \u241b[0m\n";
  const std::string document =
      R"({"error":{"code":"page_not_found","message":"\u001b[2J\u001b]0;pwned\u0007 bell\u0007 )"
      R"(over\rwrite crlf\r\nnext )"
      "\u009b"
      R"( del)"
      "\x7f"
      R"( → — ok )"
      "\u202e"
      "evil\u2069 a\u2028"
      R"(b","hint":"\u001b[0m"}})"
      "\n";
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    auto script = FakeApp::greeting();
    script.push_back(FakeApp::read());
    script.push_back(FakeApp::send(FakeApp::error_reply(2, error)));
    serve(std::move(script));
    expect_outcome(olvek({"read", "Inbox", json ? "--json" : "--text"}),
                   {json ? document : "", line, 4});
  }
}

TEST_F(AppTest, AppVersionCannotDriveTheTerminal) {
  serve({FakeApp::read(), FakeApp::send(FakeApp::reply(
                              1, R"({"appVersion":"\u001b]0;x\u0007 9\r","protocol":1})"))});
  expect_outcome(olvek({"--version", "--text"}),
                 {"olvek 0.1.0\nOlvek app \u241b]0;x\u2407 9\u240d, protocol 1\n", "", 0});
}

}  // namespace
}  // namespace app_test

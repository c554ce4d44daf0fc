// App commands that succeed: the requests the app receives and what reaches standard output.

#include "app_fixture.hpp"
#include "text/render.hpp"

namespace app_test {
namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(AppTest, EveryCommandIsOneRequestNamedForIt) {
  struct Case {
    Words args;
    std::string request;
  };
  const Case cases[] = {
      {{"status"}, R"({"id":2,"jsonrpc":"2.0","method":"status","params":{}})"},
      {{"search", "moving", "to", "Berlin"},
       R"({"id":2,"jsonrpc":"2.0","method":"search","params":{"query":"moving to Berlin"}})"},
      {{"read", "Berlin", "--ids"},
       R"({"id":2,"jsonrpc":"2.0","method":"read","params":{"ids":true,"target":"Berlin"}})"},
      {{"pages", "--journal"},
       R"({"id":2,"jsonrpc":"2.0","method":"pages","params":{"journal":true}})"},
      {{"links", "p"}, R"({"id":2,"jsonrpc":"2.0","method":"links","params":{"target":"p"}})"},
      {{"context"}, R"({"id":2,"jsonrpc":"2.0","method":"context","params":{}})"},
      {{"open", "3f9a1c2e"},
       R"({"id":2,"jsonrpc":"2.0","method":"open","params":{"target":"3f9a1c2e"}})"},
      {{"append", "say \"hi\"\n\u2192 x-"},
       R"({"id":2,"jsonrpc":"2.0","method":"append","params":{"text":"say \"hi\"\n)"
       "\u2192"
       R"( x-"}})"},
      {{"append", "--", "--"},
       R"({"id":2,"jsonrpc":"2.0","method":"append","params":{"text":"--"}})"},
      {{"set", "c41d", "new"},
       R"({"id":2,"jsonrpc":"2.0","method":"set","params":{"target":"c41d","text":"new"}})"},
      {{"delete", "c41d"},
       R"({"id":2,"jsonrpc":"2.0","method":"delete","params":{"target":"c41d"}})"},
      {{"revert", "--dry-run"},
       R"({"id":2,"jsonrpc":"2.0","method":"revert","params":{"dryRun":true}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    serve(FakeApp::answering("{}"));
    // A terminal on stdin: none of these may read it.
    auto job = piped(c.args);
    job.stdin_terminal = true;
    expect_outcome(support::launch(job), {"{}\n", "", 0});
    EXPECT_EQ(app().lines_read(), (Words{hello_line, c.request}));
  }
}

TEST_F(AppTest, JsonResultIsWrittenExactlyAsTheAppSentIt) {
  struct Case {
    std::string reply;  // the command's reply line
    std::string out;
  };
  const Case cases[] = {
      {FakeApp::reply(2, R"({"b":1,"a":2})"), "{\"b\":1,\"a\":2}\n"},
      {"{\"id\":2, \"result\" :  {\"b\" : 1.50, \"a\":[]} \t}\r\n", "{\"b\" : 1.50, \"a\":[]}\n"},
      {FakeApp::reply(2, "\"caf\u00e9 \\u00e9\""), "\"caf\u00e9 \\u00e9\"\n"},
      {FakeApp::reply(2, nested(10000)), nested(10000) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.substr(0, 60));
    auto script = FakeApp::greeting();
    script.push_back(FakeApp::read());
    script.push_back(FakeApp::send(c.reply));
    serve(std::move(script));
    expect_outcome(olvek({"status"}), {c.out, "", 0});
  }
}

TEST_F(AppTest, TextModeRendersTheParsedResult) {
  struct Case {
    Words args;
    std::string result;
    args::Command command;
    bool readable;  // else the renderer is given null
  };
  const Case cases[] = {
      {{"status", "--text"}, R"({"b":1,"a":"x"})", args::Command::Status, true},
      {{"--text", "pages"},
       R"({"pages":[{"title":"Berlin","ref":"p1"}]})",
       args::Command::Pages,
       true},
      {{"status", "--text"}, "{\"a\":" + nested(126) + "}", args::Command::Status, true},
      // Deeper than the reader allows: rendered as null, which shows nothing for status.
      {{"status", "--text"}, "{\"a\":" + nested(127) + "}", args::Command::Status, false},
      {{"status", "--text"}, "{\"a\":" + nested(9999) + "}", args::Command::Status, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + c.result.substr(0, 40));
    serve(FakeApp::answering(c.result));
    const std::string_view shown = c.readable ? std::string_view(c.result) : "null";
    expect_outcome(olvek(c.args), {text::render(c.command, shown), "", 0});
  }
}

TEST_F(AppTest, TerminalGetsTextUnlessJsonIsAsked) {
  const std::string result = R"({"added":{"ref":"a1b2"},"page":"2026-01-05"})";
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "--json" : "default");
    serve(FakeApp::answering(result));
    auto job = piped(json ? Words{"append", "x", "--json"} : Words{"append", "x"});
    job.stdout_terminal = true;
    const auto run = support::launch(job);
    EXPECT_EQ(run.out, json ? result + "\n" : text::render(args::Command::Append, result));
    EXPECT_EQ(run.exit_code, 0);
  }
}

}  // namespace
}  // namespace app_test

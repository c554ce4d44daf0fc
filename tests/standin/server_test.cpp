// The stand-in server against raw clients: the protocol, bad clients, and its socket file.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "raw_client.hpp"
#include "standin_process.hpp"
#include "support/contents.hpp"

namespace standin_test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

json parsed(const std::optional<std::string>& line) {
  return line ? json::parse(*line, nullptr, false) : json(nullptr);
}

bool answers_hello(const std::filesystem::path& socket) {
  RawClient client(socket);
  const json reply = client.call("hello", {{"protocol", 1}});
  return reply.is_object() && reply.contains("result") && reply["result"]["protocol"] == 1;
}

TEST(StandInProtocol, GreetsWithProtocolVersionAndDate) {
  StandIn standin;
  RawClient client(standin.socket());
  const json reply = client.call("hello", {{"protocol", 1}}, 7);
  EXPECT_EQ(reply["id"], 7);
  EXPECT_EQ(reply["jsonrpc"], "2.0");
  EXPECT_EQ(reply["result"]["protocol"], 1);
  EXPECT_TRUE(reply["result"]["appVersion"].is_string());
  EXPECT_EQ(reply["result"]["today"], test_today);
  EXPECT_EQ(reply["result"]["tz"], "Europe/Berlin");
}

TEST(StandInProtocol, RefusesAnotherProtocolNamingItsOwn) {
  StandIn standin;
  RawClient client(standin.socket());
  for (const json& params : {json{{"protocol", 2}}, json::object(), json{{"protocol", "1"}}}) {
    SCOPED_TRACE(params.dump());
    const json reply = client.call("hello", params);
    EXPECT_EQ(reply["error"]["data"]["code"], "protocol_mismatch");
    EXPECT_EQ(reply["error"]["data"]["appProtocol"], 1);
    EXPECT_FALSE(reply.contains("result"));
  }
}

TEST(StandInProtocol, AnswersMalformedRequestsWithJsonRpcNumbersAndKeepsServing) {
  struct Case {
    std::string line;
    int number;
    json id;
  };
  const Case cases[] = {
      {"this is not json", -32700, nullptr},
      {"", -32700, nullptr},
      {"{\"id\":1,\"jsonrpc\":\"2.0\",\"method\":\"hello\"", -32700, nullptr},
      {std::string(200, '[') + std::string(200, ']'), -32700, nullptr},
      {"[1,2]", -32600, nullptr},
      {R"({"id":4,"jsonrpc":"2.0","params":{}})", -32600, 4},
      {R"({"id":5,"method":"status","params":{}})", -32600, 5},
      {R"({"id":6,"jsonrpc":"2.0","method":7})", -32600, 6},
      {R"({"id":8,"jsonrpc":"2.0","method":"fly","params":{}})", -32601, 8},
      {R"({"id":9,"jsonrpc":"2.0","method":"read","params":[]})", -32602, 9},
      {R"({"id":10,"jsonrpc":"2.0","method":"read","params":{"target":5}})", -32602, 10},
      {R"({"id":11,"jsonrpc":"2.0","method":"read","params":{}})", -32602, 11},
      {R"({"id":12,"jsonrpc":"2.0","method":"search","params":{"query":"x","limit":-1}})", -32602,
       12},
      {R"({"id":13,"jsonrpc":"2.0","method":"pages","params":{"cursor":"zz"}})", -32602, 13},
      {"{\"id\":14,\"jsonrpc\":\"2.0\",\"method\":\"read\",\"params\":{\"target\":\"\xff\"}}",
       -32700, nullptr},
  };
  StandIn standin;
  RawClient client(standin.socket());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 80));
    ASSERT_TRUE(client.send(c.line + "\n"));
    const json reply = parsed(client.line());
    EXPECT_EQ(reply["error"]["code"], c.number);
    EXPECT_TRUE(reply["error"]["message"].is_string());
    EXPECT_EQ(reply["id"], c.id);
    // The same connection still answers.
    EXPECT_EQ(client.call("status")["result"]["access"], "on");
  }
}

TEST(StandInProtocol, AnswersPipelinedAndCrlfLinesInOrder) {
  StandIn standin;
  RawClient client(standin.socket());
  ASSERT_TRUE(client.send(R"({"id":1,"jsonrpc":"2.0","method":"hello","params":{"protocol":1}})"
                          "\r\n"
                          R"({"id":2,"jsonrpc":"2.0","method":"status","params":{}})"
                          "\n"));
  EXPECT_EQ(parsed(client.line())["id"], 1);
  const json second = parsed(client.line());
  EXPECT_EQ(second["id"], 2);
  EXPECT_EQ(second["result"]["pages"], 3);
}

TEST(StandInProtocol, ReportsAppErrorsWithCodeAndHint) {
  struct Case {
    std::string method;
    json params;
    std::string code;
  };
  const Case cases[] = {
      {"read", {{"target", "No such page"}}, "page_not_found"},
      {"read", {{"target", "ffffff00"}}, "block_not_found"},
      {"read", {{"target", "c41d9e"}}, "ambiguous_ref"},
      {"set", {{"target", "c41d9e55"}, {"text", "x"}}, "not_agent_block"},
      {"set",
       {{"target", "c41d9e07"}, {"text", "x"}, {"ifUpdated", "2020-01-01T00:00:00.000"}},
       "changed_since_read"},
      {"delete", {{"target", "a81c0d44"}}, "not_agent_block"},
      {"append", {{"text", "x"}, {"page", "Nowhere"}}, "page_not_found"},
  };
  StandIn standin;
  RawClient client(standin.socket());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.params.dump());
    const json reply = client.call(c.method, c.params);
    EXPECT_EQ(reply["error"]["data"]["code"], c.code);
    EXPECT_TRUE(reply["error"]["data"]["hint"].is_string());
    EXPECT_TRUE(reply["error"]["code"].is_number_integer());
  }
}

TEST(StandInClients, AnswersAHugeLineWithAnErrorThenServesOthers) {
  StandIn standin;
  {
    RawClient client(standin.socket());
    const std::string chunk(1 << 20, 'x');
    bool sent = true;
    for (int i = 0; i < 17 && sent; ++i) sent = client.send(chunk);
    const json reply = parsed(client.line());
    EXPECT_EQ(reply["error"]["code"], -32600);
    EXPECT_FALSE(client.line(1000ms));  // and hung up
  }
  EXPECT_TRUE(answers_hello(standin.socket()));
}

TEST(StandInClients, SurvivesClientsThatLeaveMidLineOrSayNothing) {
  StandIn standin;
  {
    RawClient client(standin.socket());
    ASSERT_TRUE(client.send(R"({"id":1,"jsonrpc":"2.0","meth)"));
  }
  {
    RawClient silent(standin.socket());
  }
  {
    RawClient gone(standin.socket());
    ASSERT_TRUE(gone.send(R"({"id":1,"jsonrpc":"2.0","method":"status","params":{}})"
                          "\n"));
  }  // leaves before reading its reply
  EXPECT_TRUE(answers_hello(standin.socket()));
}

TEST(StandInClients, AnswersOthersWhileOneHoldsItsConnection) {
  const std::string read_request =
      R"({"id":3,"jsonrpc":"2.0","method":"read","params":{"target":"Moving"}})"
      "\n";
  struct Case {
    const char* holder;
    std::function<bool(RawClient&)> hold;  // after a first answered request, so it is being served
  };
  const Case cases[] = {
      {"silent", [](RawClient&) { return true; }},
      {"mid-line", [](RawClient& c) { return c.send(R"({"id":2,"jsonrpc":"2.0","method":"sta)"); }},
      {"not reading", [&](RawClient& c) { return c.flood(read_request); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    StandIn standin;
    RawClient holder(standin.socket());
    ASSERT_EQ(holder.call("status")["result"]["access"], "on");
    ASSERT_TRUE(c.hold(holder));
    // The idle timeout is 30 seconds; the answers must not wait for it.
    EXPECT_TRUE(answers_hello(standin.socket()));
    EXPECT_TRUE(answers_hello(standin.socket()));
  }
}

TEST(StandInClients, AnswersAClientThatFinishesItsLineLater) {
  StandIn standin;
  RawClient client(standin.socket());
  ASSERT_TRUE(client.send(R"({"id":2,"jsonrpc":"2.0","method":"sta)"));
  EXPECT_TRUE(answers_hello(standin.socket()));
  ASSERT_TRUE(client.send("tus\",\"params\":{}}\n"));
  EXPECT_EQ(parsed(client.line())["id"], 2);
}

TEST(StandInClients, DropsASilentClientAfterTheIdleTimeout) {
  StandIn standin({"--idle-timeout", "1"});
  RawClient silent(standin.socket());
  EXPECT_TRUE(silent.closed_by_server(5000ms));
  EXPECT_TRUE(answers_hello(standin.socket()));
}

TEST(StandInClients, RefusesTheClientHoldingMostOnceUnfinishedLinesPassTheBudget) {
  // Each client sends a line of spaces without its end. The third send takes the clients past
  // the 1 MiB they may hold together, and at that moment the client named here holds the most
  // however the stand-in's reads interleave, so it alone is refused.
  struct Case {
    const char* refused;
    std::array<std::size_t, 3> spaces;
    std::size_t largest;
  };
  const Case cases[] = {
      {"the last to send", {300 << 10, 200 << 10, 900 << 10}, 2},
      {"the first to send", {600 << 10, 200 << 10, 300 << 10}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    StandIn standin({}, {}, {}, {"OLVEK_STANDIN_BUFFER_BUDGET=1048576"});
    std::vector<std::unique_ptr<RawClient>> clients;
    for (const std::size_t spaces : c.spaces) {
      clients.push_back(std::make_unique<RawClient>(standin.socket()));
      clients.back()->send(std::string(spaces, ' '));  // the refused one may be cut off
    }
    for (std::size_t i = 0; i < clients.size(); ++i) {
      SCOPED_TRACE(i);
      RawClient& client = *clients[i];
      if (i == c.largest) {
        const json reply = parsed(client.line());
        EXPECT_EQ(reply["error"]["message"],
                  "The stand-in is receiving too much at once; this request, the largest, was "
                  "dropped.");
        EXPECT_EQ(reply["error"]["data"]["code"], "internal");
        EXPECT_FALSE(client.line(1000ms));  // and hung up
      } else {
        // What it sent so far was kept: the line it finishes now is answered.
        const json reply = client.call("status", json::object(), 7);
        EXPECT_EQ(reply["id"], 7);
        EXPECT_EQ(reply["result"]["access"], "on");
      }
    }
  }
}

TEST(StandInClients, ServesManyClientsInARow) {
  StandIn standin;
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(answers_hello(standin.socket()));
  }
}

int bind_dead_socket(const std::filesystem::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? ::close(fd)
                                                                                      : -1;
}

TEST(StandInSocket, ReplacesAStaleSocketAndRefusesALiveOne) {
  support::TempDir dir;
  const auto socket = dir.path() / "s.sock";
  const auto notes = std::string(STANDIN_TEST_NOTES);
  ASSERT_EQ(bind_dead_socket(socket), 0);
  ASSERT_TRUE(std::filesystem::exists(socket));

  StandIn first;
  const Ended second = run_standin({"--notes", notes, "--socket", first.socket().string()});
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("already listening"), std::string::npos) << second.err;
  EXPECT_TRUE(answers_hello(first.socket()));

  // The stale file is replaced: the stand-in starts, serves, and removes it when it ends.
  StandIn replacing({}, socket);
  EXPECT_TRUE(answers_hello(socket));
  EXPECT_EQ(replacing.stop(), 0);
  EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST(StandInSocket, PutsItsListeningSocketInPlaceUnderItsOwnNameAlone) {
  StandIn standin;
  EXPECT_TRUE(answers_hello(standin.socket()));
  // The name it was bound under before it listened is gone.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(standin.folder()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"cli.sock", "notes.json", "standin.log"}));
}

TEST(StandInSocket, LeavesAFileThatIsNoSocketAlone) {
  support::TempDir dir;
  const auto path = dir.path() / "notes-not-socket";
  std::ofstream(path) << "keep me";
  const Ended run = run_standin({"--notes", STANDIN_TEST_NOTES, "--socket", path.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("isn't a socket"), std::string::npos) << run.err;
  EXPECT_EQ(support::contents(path), "keep me");
}

// What `--notes <(...)` gives: a pipe, whose size is known only once it is read to its end.
TEST(StandInStart, ServesNotesReadFromAPipe) {
  std::array<int, 2> ends{};
  ASSERT_EQ(::pipe(ends.data()), 0);
  const std::string notes = support::contents(STANDIN_TEST_NOTES);
  ASSERT_EQ(::write(ends[1], notes.data(), notes.size()), static_cast<ssize_t>(notes.size()));
  ::close(ends[1]);
  StandIn standin({"--notes", "/dev/fd/" + std::to_string(ends[0])});
  ::close(ends[0]);
  RawClient client(standin.socket());
  const json read = client.call("read", {{"target", "Berlin plans"}});
  ASSERT_FALSE(read["result"]["blocks"].empty()) << read.dump();
  EXPECT_EQ(read["result"]["blocks"][0]["text"], "Flat hunting");
}

TEST(StandInSocket, RefusesBadCommandLinesAndNotebooks) {
  support::TempDir dir;
  const auto broken = dir.path() / "broken.json";
  std::ofstream(broken) << R"({"pages":[{"id":"short","title":"x","createdAt":"2026"}]})";
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--socket", (dir.path() / "a.sock").string()},
      {"--notes", (dir.path() / "missing.json").string(), "--socket",
       (dir.path() / "b.sock").string()},
      {"--notes", broken.string(), "--socket", (dir.path() / "c.sock").string()},
      {"--notes", STANDIN_TEST_NOTES, "--idle-timeout", "0"},
      {"--notes", STANDIN_TEST_NOTES, "--bogus"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const Ended run = run_standin(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("olvek-standin: ", 0), 0u) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "b.sock"));
}

// A page whose bullets nest `levels` deep, each the only child of the one above, the last
// with an empty list of children when `open_list`. Its deepest list or object is at
// 3 + 2 * levels (+ 1): the notebook, its pages, the page, then bullet after bullet. Bullet i
// has the id "dee" followed by 10000 + i, all hex digits, so it serves as a ref.
std::string deep_notes(int levels, bool open_list) {
  std::string text =
      R"({"pages":[{"id":"deep0000","title":"Deep","createdAt":"2026-01-01T00:00:00.000","blocks":[)";
  for (int i = 1; i <= levels; ++i) {
    text += R"({"id":"dee)" + std::to_string(10000 + i) + R"(","text":"level )" +
            std::to_string(i) + R"(","createdAt":"2026-01-01T00:00:00.000")";
    if (i < levels) text += R"(,"children":[)";
  }
  if (open_list) text += R"(,"children":[])";
  for (int i = 1; i <= levels; ++i) text += i < levels ? "}]" : "}";
  return text + "]}]}";
}

TEST(StandInNotes, ReadsNestingUpToItsLimitAndRefusesDeeper) {
  support::TempDir dir;
  const auto deepest = dir.path() / "deepest.json";
  const auto deeper = dir.path() / "deeper.json";
  std::ofstream(deepest) << deep_notes(1022, true);  // 2048 levels
  std::ofstream(deeper) << deep_notes(1023, false);  // 2049 levels

  const Ended refused =
      run_standin({"--notes", deeper.string(), "--socket", (dir.path() / "s.sock").string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("deeper.json nests deeper than 2048 levels"), std::string::npos)
      << refused.err;

  StandIn standin({"--notes", deepest.string()});
  RawClient client(standin.socket());
  EXPECT_EQ(client.call("status")["result"]["bullets"], 1022);
  EXPECT_TRUE(client.call("read", {{"target", "Deep"}}).contains("result"));
  EXPECT_TRUE(client.call("search", {{"query", "level"}}).contains("result"));
}

TEST(StandInNotes, RefusesWritesThatWouldNestDeeperThanItLoads) {
  support::TempDir dir;
  const auto notes = dir.path() / "deep.json";
  const std::string deep = deep_notes(1022, false);  // 2047 levels
  std::ofstream(notes) << deep;
  struct Case {
    json params;
    bool accepted;
  };
  // No bullet can end the notes at 2048 levels: a bullet adds two, and a save leaves out an
  // empty list of children.
  const Case cases[] = {
      {{{"text", "one level deeper"}, {"under", "dee11022"}}, false},  // 2049 levels
      {{{"text", "as deep as the deepest"}, {"under", "dee11021"}}, true},
      {{{"text", "on the page"}, {"page", "Deep"}}, true},
  };
  StandIn standin({"--notes", notes.string(), "--save"});
  RawClient client(standin.socket());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.dump());
    const json reply = client.call("append", c.params);
    if (c.accepted) {
      EXPECT_TRUE(reply.contains("result")) << reply.dump();
    } else {
      EXPECT_EQ(reply["error"]["code"], -32602);
      EXPECT_EQ(reply["error"]["message"],
                "The notes would nest deeper than the stand-in can load.");
      EXPECT_EQ(reply["error"]["data"]["code"], "usage");
      EXPECT_EQ(support::contents(notes), deep);  // nothing saved
    }
  }
  EXPECT_EQ(client.call("status")["result"]["bullets"], 1024);
  // What was saved loads again.
  StandIn again({}, {}, {notes, test_today});
  EXPECT_EQ(RawClient(again.socket()).call("status")["result"]["bullets"], 1024);
}

TEST(StandInNotes, RefusesMalformedSessionsNamingWhere) {
  support::TempDir dir;
  struct Case {
    std::string sessions;
    std::string says;
  };
  const Case cases[] = {
      {R"({"id":"s-a"})", "sessions[0]: changes must be a list"},
      {R"({"id":"s-a","changes":[{"kind":"moved","id":"x"}]})",
       "sessions[0].changes[0]: kind must be"},
      {R"({"id":"s-a","changes":[{"kind":"added"}]})", "sessions[0].changes[0]: id is missing"},
      {R"({"id":"s-a","changes":[]},{"id":"s-a","changes":[]})",
       "sessions[1]: session s-a is listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sessions);
    const auto notes = dir.path() / "notes.json";
    std::ofstream(notes) << R"({"pages":[],"sessions":[)" << c.sessions << "]}";
    const Ended run =
        run_standin({"--notes", notes.string(), "--socket", (dir.path() / "s.sock").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace standin_test

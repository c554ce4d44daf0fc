#include "rpc/wire.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "expect_failure.hpp"
#include "util/size_limit.hpp"

namespace rpc {
namespace {

using nlohmann::json;

constexpr std::uint64_t longest_id = 18446744073709551615ULL;

// The line of the request of `method` with `params`, sent with `id`; empty when it is refused.
std::string request_line(std::uint64_t id, std::string_view method, const json& params) {
  auto request = Request::encode(method, params);
  EXPECT_TRUE(request) << request.error().message;
  return request ? std::string(request->line(id)) : std::string();
}

TEST(RequestLine, GreetingIsExact) {
  EXPECT_EQ(request_line(1, "hello", {{"protocol", 1}}),
            "{\"id\":1,\"jsonrpc\":\"2.0\",\"method\":\"hello\",\"params\":{\"protocol\":1}}\n");
}

TEST(RequestLine, ParamsAreAlwaysAnObject) {
  const std::string empty = "{\"id\":2,\"jsonrpc\":\"2.0\",\"method\":\"status\",\"params\":{}}\n";
  EXPECT_EQ(request_line(2, "status", json::object()), empty);
  EXPECT_EQ(request_line(2, "status", {}), empty);
}

TEST(RequestLine, SortsKeysAtEveryDepthInByteOrder) {
  const json params = json::parse(R"({"zeta":{"b":[{"y":1,"x":2}],"a":true},"Zeta":0,"\u00e9":1})");
  EXPECT_EQ(request_line(7, "search", params),
            "{\"id\":7,\"jsonrpc\":\"2.0\",\"method\":\"search\",\"params\":"
            "{\"Zeta\":0,\"zeta\":{\"a\":true,\"b\":[{\"x\":2,\"y\":1}]},\"\u00e9\":1}}\n");
}

TEST(RequestLine, WritesIntegersPlainly) {
  const json params = {{"limit", 18446744073709551615ULL}, {"offset", -3}, {"zero", 0}};
  EXPECT_EQ(request_line(longest_id, "m", params),
            "{\"id\":18446744073709551615,\"jsonrpc\":\"2.0\",\"method\":\"m\",\"params\":"
            "{\"limit\":18446744073709551615,\"offset\":-3,\"zero\":0}}\n");
}

TEST(RequestLine, EscapesOnlyQuotesBackslashesAndControlCharacters) {
  struct Case {
    std::string text, written;
  };
  const Case cases[] = {
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\0\x01\x1b\x1f", 4), R"("\u0000\u0001\u001b\u001f")"},
      {"\x7f / \u2192 \u2014 \U0001F600", "\"\x7f / \u2192 \u2014 \U0001F600\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(request_line(3, "append", {{"text", c.text}}),
              "{\"id\":3,\"jsonrpc\":\"2.0\",\"method\":\"append\",\"params\":{\"text\":" +
                  c.written + "}}\n");
  }
}

TEST(RequestLine, IsOneLineWhateverTheStringsHold) {
  const std::string line =
      request_line(2, "line\nfeed", {{"text", "one\ntwo\r\n"}, {"key\n", "\n"}});
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  EXPECT_EQ(json::parse(line)["params"]["text"], "one\ntwo\r\n");
}

TEST(RequestLine, IllFormedUtf8PassesAsItIsNotThrown) {
  // Arguments and stdin are checked for UTF-8 before; what is written is never re-encoded.
  EXPECT_EQ(request_line(2, "m", {{"text", std::string("a\xff") + 'b'}}),
            "{\"id\":2,\"jsonrpc\":\"2.0\",\"method\":\"m\",\"params\":{\"text\":\"a\xff"
            "b\"}}\n");
}

TEST(RequestLine, TakesEachIdItIsSentWith) {
  auto request = Request::encode("status", json::object());
  ASSERT_TRUE(request);
  const std::string rest = ",\"jsonrpc\":\"2.0\",\"method\":\"status\",\"params\":{}}\n";
  EXPECT_EQ(request->line(longest_id), "{\"id\":18446744073709551615" + rest);
  EXPECT_EQ(request->line(2), "{\"id\":2" + rest);
  EXPECT_EQ(request->line(10), "{\"id\":10" + rest);
}

TEST(RequestLine, HoldsAtMostTheLongestMessageWhateverItsId) {
  // Control characters take six bytes each once escaped: a line at the limit from a sixth of it.
  const std::size_t empty = request_line(longest_id, "append", {{"text", ""}}).size() - 1;
  const std::size_t room = util::max_message_size - empty;
  const std::string at_limit = std::string(room / 6, '\x01') + std::string(room % 6, 'a');
  {
    auto request = Request::encode("append", {{"text", at_limit}});
    ASSERT_TRUE(request) << request.error().message;
    EXPECT_EQ(request->line(longest_id).size(), util::max_message_size + 1);  // with its line feed
  }
  for (const std::string& over : {at_limit + "a", "\"" + at_limit}) {
    const auto request = Request::encode("append", {{"text", over}});
    ASSERT_FALSE(request);
    expect_failure(request.error(), {"usage", "The request would be larger than 256 MiB.",
                                     "Pipe in a shorter text."});
  }
}

}  // namespace
}  // namespace rpc

#include "rpc/wire.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "expect_failure.hpp"
#include "support/member_json.hpp"
#include "util/size_limit.hpp"
#include "util/utf8.hpp"

namespace rpc {
namespace {

using nlohmann::json;
using util::Member;

constexpr std::uint64_t longest_id = 18446744073709551615ULL;

// The line of the request of `method` with `params`, sent with `id`; empty when it is refused.
std::string request_line(std::uint64_t id, std::string_view method,
                         const std::vector<Member>& params) {
  auto request = Request::encode(method, params);
  EXPECT_TRUE(request) << request.error().message;
  return request ? std::string(request->line(id)) : std::string();
}

// The line the JSON library writes for the same request: the members assigned in turn to an
// object, which keeps them sorted by key and the last of each key.
std::string library_line(std::uint64_t id, std::string_view method,
                         const std::vector<Member>& params) {
  const json request = {
      {"id", id}, {"jsonrpc", "2.0"}, {"method", method}, {"params", support::object_of(params)}};
  return request.dump() + "\n";
}

TEST(RequestLine, GreetingIsExact) {
  EXPECT_EQ(request_line(1, "hello", {{"protocol", std::uint64_t{1}}}),
            "{\"id\":1,\"jsonrpc\":\"2.0\",\"method\":\"hello\",\"params\":{\"protocol\":1}}\n");
}

TEST(RequestLine, ParamsAreAlwaysAnObject) {
  EXPECT_EQ(request_line(2, "status", {}),
            "{\"id\":2,\"jsonrpc\":\"2.0\",\"method\":\"status\",\"params\":{}}\n");
}

TEST(RequestLine, SortsKeysInByteOrderAndWritesTheLastOfAKey) {
  EXPECT_EQ(request_line(7, "search",
                         {{"zeta", true},
                          {"\u00e9", std::uint64_t{1}},
                          {"Zeta", std::uint64_t{0}},
                          {"zeta", "later"},
                          {"a\"b", false}}),
            "{\"id\":7,\"jsonrpc\":\"2.0\",\"method\":\"search\",\"params\":"
            "{\"Zeta\":0,\"a\\\"b\":false,\"zeta\":\"later\",\"\u00e9\":1}}\n");
}

TEST(RequestLine, WritesNumbersSwitchesAndListsPlainly) {
  const std::vector<std::string> refs{"c41d9e07", "a\"b"};
  EXPECT_EQ(request_line(longest_id, "m",
                         {{"limit", longest_id},
                          {"none", std::span<const std::string>()},
                          {"off", false},
                          {"on", true},
                          {"targets", std::span<const std::string>(refs)},
                          {"zero", std::uint64_t{0}}}),
            "{\"id\":18446744073709551615,\"jsonrpc\":\"2.0\",\"method\":\"m\",\"params\":"
            "{\"limit\":18446744073709551615,\"none\":[],\"off\":false,\"on\":true,"
            "\"targets\":[\"c41d9e07\",\"a\\\"b\"],\"zero\":0}}\n");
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
  auto request = Request::encode("status", {});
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
  std::string at_limit = std::string(room / 6, '\x01') + std::string(room % 6, 'a');
  {
    const Member text[] = {{"text", at_limit}};
    auto request = Request::encode("append", text);
    ASSERT_TRUE(request) << request.error().message;
    EXPECT_EQ(request->line(longest_id).size(), util::max_message_size + 1);  // with its line feed
  }
  for (std::string over : {at_limit + "a", "\"" + at_limit}) {
    const Member text[] = {{"text", over}};
    const auto request = Request::encode("append", text, &over);
    ASSERT_FALSE(request);
    expect_failure(request.error(), {"usage", "The request would be larger than 256 MiB.",
                                     "Pipe in a shorter text."});
  }
}

TEST(RequestLine, WritesALongTextWhereItLiesWhenTheLineFits) {
  struct Case {
    std::string text;
    std::size_t capacity;  // reserved for the text before it is encoded
    bool in_place;
  };
  const std::string plain(5000, 'w');
  const std::string escapes = "\"q\"\n\x01 \u2192\\" + plain + "\t\x1f";
  const Case cases[] = {
      {plain, 6000, true},
      {escapes, 6000, true},
      {std::string(3000, '\n'), 6200, true},
      {escapes, 0, false},  // no room past the text: a line of its own
      {std::string(3000, '\n'), 6000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 12) + ", " + std::to_string(c.capacity));
    std::string room = c.text;
    room.reserve(c.capacity);
    const char* const memory = room.data();
    const std::vector<Member> params{
        {"under", "a1"}, {"page", "P\n"}, {"text", room}, {"zz", true}};
    const std::string expected = library_line(3, "append", params);
    auto request = Request::encode("append", params, &room);
    ASSERT_TRUE(request);
    const std::string_view line = request->line(3);
    EXPECT_EQ(line, expected);
    EXPECT_EQ(line.data() >= memory && line.data() < memory + c.capacity, c.in_place);
    EXPECT_EQ(room.empty(), c.in_place);
  }
}

// A string of code points drawn from what escaping tells apart: controls, the two escaped
// characters, DEL, and characters of two, three and four bytes.
std::string random_text(std::mt19937& random) {
  static constexpr char32_t points[] = {0x00, 0x01, 0x08,   0x09,   0x0a,   0x0c,   0x0d,
                                        0x1f, ' ',  '"',    '\\',   '/',    'a',    'Z',
                                        0x7f, 0xe9, 0x2192, 0x2028, 0xfeff, 0x1f600};
  std::string text;
  const std::size_t length = random() % 24;
  for (std::size_t i = 0; i < length; ++i) {
    // Long plain runs too, which the escaper skips a word at a time.
    if (random() % 8 == 0) {
      text.append(random() % 40, 'p');
      continue;
    }
    char out[4];
    text.append(out, util::encode_utf8(points[random() % std::size(points)], out));
  }
  return text;
}

TEST(RequestLine, IsWhatTheJsonLibraryWritesForAnyParams) {
  std::mt19937 random(29);
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> texts;  // keys, strings and list elements, kept alive
    std::vector<std::vector<std::string>> lists;
    const std::size_t count = random() % 6;
    texts.reserve(4 * count + 2);
    lists.reserve(count);
    std::vector<Member> params;
    // Now and then the first text is one whose memory the line may be written in.
    std::string room;
    const bool with_room = random() % 2 == 0;
    bool room_given = false;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view key =
          texts.emplace_back(random() % 3 == 0 ? "k" : random_text(random));
      switch (random() % 4) {
        case 0:
          if (with_room && !room_given) {
            room_given = true;
            room = random_text(random);
            room.reserve(room.size() + random() % 200);
            params.push_back({key, std::string_view(room)});
          } else {
            params.push_back({key, std::string_view(texts.emplace_back(random_text(random)))});
          }
          break;
        case 1: params.push_back({key, random() % 2 == 0}); break;
        case 2: params.push_back({key, std::uint64_t{random()} << (random() % 33)}); break;
        default: {
          auto& list = lists.emplace_back();
          for (std::size_t n = random() % 4; n > 0; --n) list.push_back(random_text(random));
          params.push_back({key, std::span<const std::string>(list)});
        }
      }
    }
    const std::string method = random_text(random);
    const std::uint64_t id = random() % 1000;
    const std::string expected = library_line(id, method, params);
    SCOPED_TRACE(expected);
    auto request = Request::encode(method, params, with_room ? &room : nullptr);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->line(id), expected);
  }
}

}  // namespace
}  // namespace rpc

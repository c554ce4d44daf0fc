#include "json/reply.hpp"

#include <gtest/gtest.h>

#include <string>

namespace json {
namespace {

std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(SplitMembers, KeepsEachValueTextExactly) {
  const std::string line =
      "{\"result\": {\"b\":1, \"a\":2} , \"id\" :2,\"n\":-1.50E+3,\"s\":\"x\\\"}\",\"e\":[ ]}\n";
  const auto members = split_members(line);
  ASSERT_TRUE(members);
  const Members expected = {{"result", "{\"b\":1, \"a\":2}"},
                            {"id", "2"},
                            {"n", "-1.50E+3"},
                            {"s", "\"x\\\"}\""},
                            {"e", "[ ]"}};
  EXPECT_EQ(*members, expected);
}

TEST(SplitMembers, ValuesPointIntoTheLine) {
  const std::string line = R"({"result":[1,2]})";
  const auto members = split_members(line);
  ASSERT_TRUE(members);
  EXPECT_EQ(members->at("result").data(), line.data() + 10);
}

TEST(SplitMembers, AcceptsSurroundingWhitespaceAndLineEndings) {
  for (const std::string line :
       {"{\"id\":1}", "{\"id\":1}\n", "{\"id\":1}\r\n", " \t\r\n{ \"id\" : 1 }\t \r\n"}) {
    SCOPED_TRACE(line);
    const auto members = split_members(line);
    ASSERT_TRUE(members);
    EXPECT_EQ(*members, (Members{{"id", "1"}}));
  }
}

TEST(SplitMembers, LaterDuplicateWins) {
  const auto members = split_members(R"({"id":1,"result":{"id":9},"id":{"x":[2]}})");
  ASSERT_TRUE(members);
  EXPECT_EQ(*members, (Members{{"id", "{\"x\":[2]}"}, {"result", "{\"id\":9}"}}));
}

TEST(SplitMembers, UnescapesKeys) {
  const auto members =
      split_members(R"({"\u0069d":1,"a\/b\"\\\n":2,"\u00e9\ud83d\ude00":3,"\u0000":4,"\udfaa":5})");
  ASSERT_TRUE(members);
  const Members expected = {{"id", "1"},
                            {"a/b\"\\\n", "2"},
                            {"\u00e9\U0001F600", "3"},
                            {std::string(1, '\0'), "4"},
                            {"\ufffd", "5"}};
  EXPECT_EQ(*members, expected);
}

TEST(SplitMembers, NestedKeysAreNotMembers) {
  const auto members = split_members(R"({"result":{"id":1,"error":[{"error":2}]}})");
  ASSERT_TRUE(members);
  EXPECT_EQ(members->size(), 1U);
  EXPECT_TRUE(members->contains("result"));
}

TEST(SplitMembers, AnyDepthInsideAMember) {
  const std::string deep = nested_arrays(10'000);
  const std::string line = "{\"result\":" + deep + ",\"id\":2}";
  const auto members = split_members(line);
  ASSERT_TRUE(members);
  EXPECT_EQ(members->at("result"), deep);
  EXPECT_FALSE(split_members("{\"result\":" + deep + "]}"));
}

TEST(SplitMembers, HugeStringPassesWhole) {
  const std::string text(16 << 20, 'x');
  const std::string line = "{\"result\":\"" + text + "\u00e9\"}\n";
  const auto members = split_members(line);
  ASSERT_TRUE(members);
  EXPECT_EQ(members->at("result").size(), text.size() + 4);
}

TEST(SplitMembers, RefusesAnythingButOneObject) {
  const char* const refused[] = {
      "",
      "\n",
      " \r\n",
      R"({"id":1}{"id":2})",
      "{\"id\":1}\n{\"id\":2}\n",
      R"({"id":1} x)",
      "{\"id\":1}\x0b",
      R"([{"id":1}])",
      R"("{}")",
      "null",
      "2",
      R"({"id":1)",
      R"({"id":1,})",
      R"({"id" 1})",
      R"({id:1})",
      R"({"id":01})",
      R"({"id":1.})",
      R"({"id":"a)"
      "\t"
      R"("})",
      "{\"id\":\"\xff\"}",
      "\xef\xbb\xbf{}",
  };
  for (const std::string_view line : refused) {
    SCOPED_TRACE(testing::PrintToString(std::string(line)));
    EXPECT_FALSE(split_members(line));
  }
  EXPECT_FALSE(split_members(std::string_view("{\"id\":1}\0", 9)));
}

TEST(ValidJson, AcceptsAnyTopLevelValue) {
  for (const char* text : {"0", "-0.0e-0", " \"\" ", "true", "null", "[]", "{}", "[\"\\ud800\"]"}) {
    EXPECT_TRUE(valid_json(text)) << text;
  }
  EXPECT_TRUE(valid_json(nested_arrays(100'000)));
}

TEST(ValidJson, RefusesBrokenGrammar) {
  for (const char* text : {"", "[1]]", "[][]", "[1,]", "tru", "nul", "-", "1e", "+1", ".5",
                           "[\"\\x\"]", "[\"\\u12g4\"]", "\"\\u12\""}) {
    EXPECT_FALSE(valid_json(text)) << text;
  }
}

}  // namespace
}  // namespace json

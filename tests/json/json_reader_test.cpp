#include "json/json_reader.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace json {
namespace {

using nlohmann::json;

std::string nested(std::size_t depth, std::string_view open, std::string_view close) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += "0";
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(ParseValue, NestingLimitIsInclusive) {
  const std::string mixed = nested(63, "[{\"a\":", "}]");  // 126 levels
  struct Case {
    std::string text;
    bool readable;
  };
  const Case cases[] = {
      {nested(127, "[", "]"), true},
      {nested(128, "[", "]"), false},
      {nested(127, "{\"a\":", "}"), true},
      {nested(128, "{\"a\":", "}"), false},
      {"[" + mixed + "]", true},
      {"[[" + mixed + "]]", false},
      {"[" + nested(126, "[", "]") + "," + nested(126, "{\"a\":", "}") + "]", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 12) + "... " + std::to_string(c.text.size()) + " bytes");
    EXPECT_EQ(parse_value(c.text).has_value(), c.readable);
  }
}

TEST(ParseValue, RefusesDeepTextWithoutCrashing) {
  EXPECT_FALSE(parse_value(nested(10'000, "[", "]")));
  EXPECT_FALSE(parse_value(std::string(1'000'000, '[')));
  EXPECT_FALSE(parse_value("{\"result\":" + nested(10'000, "{\"a\":", "}") + "}"));
}

TEST(ParseValue, BracketsInStringsDoNotNest) {
  const std::string brackets(500, '[');
  const auto value = parse_value("[\"" + brackets + "\\\"" + brackets + "\"]");
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)[0], brackets + "\"" + brackets);
}

TEST(ParseValue, KeepsNumberKindsAndLaterDuplicates) {
  const auto value =
      parse_value(R"({"u":18446744073709551615,"i":-1,"f":1.0,"e":1e2,"k":1,"k":2})");
  ASSERT_TRUE(value);
  EXPECT_TRUE((*value)["u"].is_number_unsigned());
  EXPECT_EQ((*value)["u"].get<std::uint64_t>(), 18446744073709551615ULL);
  EXPECT_TRUE((*value)["i"].is_number_integer() && !(*value)["i"].is_number_unsigned());
  EXPECT_TRUE((*value)["f"].is_number_float());
  EXPECT_TRUE((*value)["e"].is_number_float());
  EXPECT_EQ((*value)["k"], 2);
  // One past the largest id can never compare equal to an unsigned id.
  const auto past = parse_value("18446744073709551616");
  ASSERT_TRUE(past);
  EXPECT_TRUE(past->is_number_float());
}

TEST(ParseValue, UnpairedSurrogatesReadAsReplacementCharacter) {
  struct Case {
    std::string_view text, string;
  };
  const Case cases[] = {
      {R"(["\ud83d\ude00"])", "\U0001F600"},
      {R"(["\ud800"])", "\ufffd"},
      {R"(["\udfaa"])", "\ufffd"},
      {R"(["a\ud800\u0041"])", "a\ufffdA"},
      {R"(["\ude00\ud83d"])", "\ufffd\ufffd"},
      {R"(["\ud800\ud83d\ude00\udc00x"])", "\ufffd\U0001F600\ufffdx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const auto value = parse_value(c.text);
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)[0], c.string);
  }
  const auto keyed = parse_value(R"({"\udfaa":1})");
  ASSERT_TRUE(keyed);
  EXPECT_EQ(*keyed, json({{"\ufffd", 1}}));
}

TEST(ParseValue, RefusesWhatIsNotExactlyOneValue) {
  for (const char* text : {"", " ", "\xef\xbb\xbf{}", "{} {}", "[1]x", "[\"\xc0\xaf\"]", "[01]",
                           "{\"a\":1,}", "'a'", "[\"\t\"]"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    EXPECT_FALSE(parse_value(text));
  }
  EXPECT_EQ(parse_value(" \r\n[1]\n\t"), json::array({1}));
}

TEST(ParseValue, NumbersBeyondADoubleReadAsNull) {
  // Valid grammar whose value a double can't hold: read as null, so the text around it is read.
  const std::string long_integer = std::string(400, '9');
  struct Case {
    std::string text;
    json value;
  };
  const Case cases[] = {
      {"1e400", nullptr},
      {"[1e400,-1E+400,1.5e999]", json::array({nullptr, nullptr, nullptr})},
      {"[-" + long_integer + "," + long_integer + ".5]", json::array({nullptr, nullptr})},
      {R"({"protocol":1,"n":{"m":[2e308]}})", json({{"protocol", 1}, {"n", {{"m", {nullptr}}}}})},
      // Strings that look like numbers stay strings, also after an escaped quote.
      {R"({"1e400":"1e400 \" 1e400","v":1e400})",
       json({{"1e400", "1e400 \" 1e400"}, {"v", nullptr}})},
      // Near the limits: the largest double, a long integer a double holds, and underflow to 0.
      {"[1.7976931348623157e308," + std::string(308, '9') + ",1e-400]",
       json::array({1.7976931348623157e308, 1e308, 0.0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const auto value = parse_value(c.text);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, c.value);
  }
  EXPECT_FALSE(parse_value("[1e400"));
}

}  // namespace
}  // namespace json

#include "json/unescape.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs of plain text around escapes, shorter and longer than the eight bytes copied at a time.
TEST(Unescape, GivesTheTextEachEscapeStandsFor) {
  struct Case {
    std::string body, text;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"plain text longer than two words", "plain text longer than two words"},
      {R"(\"\\\/\b\f\n\r\t)", "\"\\/\b\f\n\r\t"},
      {R"(Deposit is 2 months, \"ask\" about it)", "Deposit is 2 months, \"ask\" about it"},
      {R"(a long run of plain text, then\n)", "a long run of plain text, then\n"},
      {R"(\nthen a long run of plain text)", "\nthen a long run of plain text"},
      {R"(12345678\n12345678\n1234567)", "12345678\n12345678\n1234567"},
      {"caf\u00e9 \\u2192 \u2192", "caf\u00e9 \u2192 \u2192"},
      {R"(\u0041\u00e9\u20ac)", "A\u00e9\u20ac"},
      {R"(nul \u0000 kept)", std::string("nul \0 kept", 10)},
      // Surrogates: a pair is one code point; any other is U+FFFD, each on its own.
      {R"(\ud83d\ude00)", "\U0001F600"},
      {R"(\uD83D\uDE00)", "\U0001F600"},
      {R"(lone \ud800 and \udc00)", "lone \ufffd and \ufffd"},
      {R"(\ud800)", "\ufffd"},
      {R"(\udc00\ud800)", "\ufffd\ufffd"},
      {R"(\ud800\ud800\udc00)", "\ufffd\U00010000"},
      {R"(\ud800\u0041)", "\ufffdA"},
      {R"(\ud800x\udc00)", "\ufffdx\ufffd"},
      // An escaped backslash before a "u" starts no escape.
      {R"(\\u0041)", "\\u0041"},
      {R"(\ud800\\udc00)", "\ufffd\\udc00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.body));
    std::string text = "kept ";
    json::append_unescaped(c.body, text);
    EXPECT_EQ(text, "kept " + c.text);
    // Never more room than the body's size: what is past it stays untouched.
    std::string room(c.body.size() + 1, '#');
    const char* const end = json::unescape(c.body, room.data());
    EXPECT_EQ(std::string(room.c_str(), end), c.text);
    EXPECT_EQ(room.back(), '#');
  }
}

}  // namespace

#include "text/visible.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Visible, ControlCharactersShowAsPicturesOrReplacement) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      // Kept: printable text, non-ASCII whole, tab, line feed, CRLF.
      {"", ""},
      {"plain \u2192 \u2014 \u00e9 \U0001F600 ~", "plain \u2192 \u2014 \u00e9 \U0001F600 ~"},
      {"a\tb\nc\r\nd", "a\tb\nc\r\nd"},
      // C0 controls as U+2400 plus their code.
      {std::string("\0", 1), "\u2400"},
      {"\x1b[31mred\x1b[0m", "\u241b[31mred\u241b[0m"},
      {"\x1b]0;title\x07", "\u241b]0;title\u2407"},
      {"bell\x07", "bell\u2407"},
      {"\x01\x08\x0b\x0c\x1f", "\u2401\u2408\u240b\u240c\u241f"},
      // A carriage return not directly before a line feed.
      {"over\rwrite", "over\u240dwrite"},
      {"end\r", "end\u240d"},
      {"\r\r\n", "\u240d\r\n"},
      {"\n\r", "\n\u240d"},
      // DEL, and the C1 controls U+0080 to U+009F; U+00A0 is not one.
      {"\x7f", "\u2421"},
      {"\u0080 \u009b[2J \u009d0;t\u009c \u009f \u00a0",
       "\ufffd \ufffd[2J \ufffd0;t\ufffd \ufffd \u00a0"},
      // Each byte of an ill-formed sequence, a lone C1 byte included, as U+FFFD.
      {"\x9b[2J", "\ufffd[2J"},
      {"a\xc2", "a\ufffd"},
      {"\xe2\x86", "\ufffd\ufffd"},
      {"\xff\x1b", "\ufffd\u241b"},
      {"\xc0\x9b\xe2\x86\x92", "\ufffd\ufffd\u2192"},
      {"\xe3\x81", "\ufffd\ufffd"},
      {"\xe3\x41\x81", "\ufffdA\ufffd"},
      {"\xed\xa0\x80", "\ufffd\ufffd\ufffd"},
      {"\xe0\x9f\xbf", "\ufffd\ufffd\ufffd"},
      {"\xdf\xbf \xe1\x80\x80 \xef\xbf\xbd", "\xdf\xbf \xe1\x80\x80 \xef\xbf\xbd"},
      // Bidirectional controls and the line and paragraph separators, each one U+FFFD.
      {"\u202a\u202b\u202c\u202d\u202e", "\ufffd\ufffd\ufffd\ufffd\ufffd"},
      {"\u2066\u2067\u2068\u2069", "\ufffd\ufffd\ufffd\ufffd"},
      {"\u200e\u200f\u061c", "\ufffd\ufffd\ufffd"},
      {"one\u2028two\u2029three", "one\ufffdtwo\ufffdthree"},
      {"ref c41d9e07 \u202e70e9d14c", "ref c41d9e07 \ufffd70e9d14c"},
      // Their neighbours, the joiners and the other invisible characters stay.
      {"\u2027\u202f\u2065\u206a\u200d\u200c\u200b\u061b\u061d\ufeff",
       "\u2027\u202f\u2065\u206a\u200d\u200c\u200b\u061b\u061d\ufeff"},
      {"\U0001F469\u200d\U0001F4BB \u0915\u094d\u200d\u0937",
       "\U0001F469\u200d\U0001F4BB \u0915\u094d\u200d\u0937"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(text::visible(c.text), c.shown);
    EXPECT_EQ(text::is_visible(c.text), c.text == c.shown);
  }
}

}  // namespace

#include "json_text.hpp"

#include <gtest/gtest.h>

namespace driver {
namespace {

TEST(Quote, EscapesExactlyQuoteBackslashAndControls) {
  EXPECT_EQ(quote(""), R"("")");
  EXPECT_EQ(quote("a\"b\\c"), R"("a\"b\\c")");
  EXPECT_EQ(quote("\b\t\n\f\r"), R"("\b\t\n\f\r")");
  EXPECT_EQ(quote(std::string_view("\0\x01\x1b\x1f", 4)), R"("\u0000\u0001\u001b\u001f")");
  EXPECT_EQ(quote("/\x7f\u2192\u2014"), "\"/\x7f\u2192\u2014\"");
}

TEST(Obj, MembersInGivenOrderWithoutSpaces) {
  EXPECT_EQ(obj({}), "{}");
  EXPECT_EQ(obj({{"cli", quote("0.1.0")}}), R"({"cli":"0.1.0"})");
  EXPECT_EQ(obj({{"b", "1"}, {"a", obj({{"x", "[]"}})}, {"b", "2"}}),
            R"({"b":1,"a":{"x":[]},"b":2})");
}

}  // namespace
}  // namespace driver

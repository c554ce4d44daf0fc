#include <gtest/gtest.h>

#include <string>

#include "json/tape.hpp"

namespace json {
namespace {

// Which of the kind checks a value answers yes to, one letter each: null, object, array,
// string, true.
std::string kinds(const Value& value) {
  std::string letters;
  if (value.is_null()) letters += 'n';
  if (value.is_object()) letters += 'o';
  if (value.is_array()) letters += 'a';
  if (value.is_string()) letters += 's';
  if (value.is_true()) letters += 't';
  return letters;
}

TEST(TapeValue, EachKindAnswersOneCheckAndFalseAndNumbersNone) {
  struct Case {
    std::string text;
    std::string kinds;
  };
  const Case cases[] = {
      {"null", "n"}, {"{}", "o"},   {"[]", "a"}, {R"("x")", "s"},
      {"true", "t"}, {"false", ""}, {"0", ""},   {"1e999", "n"},  // past a double: null
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto tape = Tape::read(c.text);
    ASSERT_TRUE(tape);
    EXPECT_EQ(kinds(tape->root()), c.kinds);
  }
}

TEST(TapeValue, ADefaultValueIsNullAndHasNothingInIt) {
  const Value missing;
  EXPECT_EQ(kinds(missing), "n");
  EXPECT_EQ(missing.string(), "");
  EXPECT_EQ(missing.count(), std::nullopt);
  EXPECT_TRUE(missing.member("a").is_null());
  EXPECT_FALSE(missing.has_member("a"));
  EXPECT_TRUE(missing.elements().empty());
}

}  // namespace
}  // namespace json

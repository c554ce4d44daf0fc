#include "text/fields.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "json_value.hpp"

namespace {

using text_test::value;

TEST(Fields, EachRuleReadsOnlyItsOwnKindOfValue) {
  struct Case {
    std::string object;  // read through its member "k"
    bool present;
    std::string text;
    std::optional<std::uint64_t> count;
    bool flag;
    std::size_t list_size;
  };
  const Case cases[] = {
      {R"({})", false, "", std::nullopt, false, 0},
      {R"({"K":"upper case key"})", false, "", std::nullopt, false, 0},
      {R"({"k":null})", true, "", std::nullopt, false, 0},
      {R"({"k":"Berlin › plans"})", true, "Berlin › plans", std::nullopt, false, 0},
      {R"({"k":""})", true, "", std::nullopt, false, 0},
      {R"({"k":"true"})", true, "true", std::nullopt, false, 0},
      {R"({"k":"7"})", true, "7", std::nullopt, false, 0},
      {R"({"k":true})", true, "", std::nullopt, true, 0},
      {R"({"k":false})", true, "", std::nullopt, false, 0},
      {R"({"k":0})", true, "", 0, false, 0},
      {R"({"k":1})", true, "", 1, false, 0},
      {R"({"k":18446744073709551615})", true, "", UINT64_MAX, false, 0},
      {R"({"k":18446744073709551616})", true, "", std::nullopt, false, 0},
      {R"({"k":-3})", true, "", std::nullopt, false, 0},
      {R"({"k":-0})", true, "", std::nullopt, false, 0},
      {R"({"k":2.0})", true, "", std::nullopt, false, 0},
      {R"({"k":0.5})", true, "", std::nullopt, false, 0},
      {R"({"k":1e2})", true, "", std::nullopt, false, 0},
      {R"({"k":1E0})", true, "", std::nullopt, false, 0},
      {R"({"k":[]})", true, "", std::nullopt, false, 0},
      {R"({"k":[1,"a",null]})", true, "", std::nullopt, false, 3},
      {R"({"k":{"k":"nested"}})", true, "", std::nullopt, false, 0},
      {R"({"k":"first","k":"later wins"})", true, "later wins", std::nullopt, false, 0},
      {R"({"\u006b":"a\"b\u00e9"})", true, "a\"bé", std::nullopt, false, 0},
      // Not an object: nothing is found in it.
      {R"(null)", false, "", std::nullopt, false, 0},
      {R"("k")", false, "", std::nullopt, false, 0},
      {R"([{"k":1}])", false, "", std::nullopt, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    const auto v = value(c.object);
    EXPECT_EQ(text::present(v, "k"), c.present);
    EXPECT_EQ(text::string_field(v, "k"), c.text);
    EXPECT_EQ(text::count_field(v, "k"), c.count);
    EXPECT_EQ(text::flag(v, "k"), c.flag);
    EXPECT_EQ(text::list_field(v, "k").size(), c.list_size);
  }
}

TEST(Fields, NestedReadsGoThroughMissingOrMistypedParents) {
  const auto v = value(R"({"page":{"title":"Berlin plans"},"added":"c41d9e07","block":null})");
  EXPECT_EQ(text::string_field(text::field(v, "page"), "title"), "Berlin plans");
  EXPECT_EQ(text::string_field(text::field(v, "added"), "ref"), "");
  EXPECT_EQ(text::string_field(text::field(v, "block"), "ref"), "");
  EXPECT_EQ(text::string_field(text::field(v, "opened"), "title"), "");
  EXPECT_FALSE(text::present(text::field(v, "block"), "ref"));
  EXPECT_TRUE(text::field(v, "missing").is_null());
}

TEST(Fields, ListKeepsElementsInOrder) {
  const auto v = value(R"({"k":["c41d9e07",2,"a81c0d44"]})");
  const auto list = text::list_field(v, "k");
  ASSERT_EQ(list.size(), 3u);
  auto element = list.begin();
  EXPECT_EQ((*element).string(), "c41d9e07");
  EXPECT_EQ((*++element).count(), 2u);
  EXPECT_EQ((*++element).string(), "a81c0d44");
}

}  // namespace

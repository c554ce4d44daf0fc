#include "args/params.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "args/parse.hpp"
#include "support/member_json.hpp"

namespace args {
namespace {

// The params text of a command line, as it goes on the wire (sorted, compact), when the members
// come sorted by key.
std::string params_of(std::vector<std::string> words) {
  auto parsed = parse(words);
  if (!parsed) return "usage: " + parsed.error().message;
  const auto members = params(std::get<Run>(*parsed).invocation);
  if (!std::ranges::is_sorted(members, {}, &util::Member::key)) return "unsorted";
  return support::object_of(members).dump();
}

TEST(Params, EveryCommandWithItsKeysSorted) {
  struct Case {
    std::vector<std::string> words;
    std::string params;
  };
  const Case cases[] = {
      {{"status"}, R"({})"},
      {{"status", "--ids"}, R"({"ids":true})"},
      {{"search", "moving", "to", "Berlin"}, R"({"query":"moving to Berlin"})"},
      {{"search", "x", "--limit", "500", "--page", "", "--cursor", "c2", "--ids"},
       R"({"cursor":"c2","ids":true,"limit":500,"page":"","query":"x"})"},
      {{"read", "Berlin", "plans", "--max-chars", "9", "--depth", "0", "--backlinks", "0",
        "--cursor", "c", "--ids"},
       R"({"backlinks":0,"cursor":"c","depth":0,"ids":true,"maxChars":9,"target":"Berlin plans"})"},
      {{"read", "x"}, R"({"target":"x"})"},
      {{"pages", "--journal", "--limit", "7"}, R"({"journal":true,"limit":7})"},
      {{"links", "p", "--unlinked", "--limit", "+3"},
       R"({"limit":3,"target":"p","unlinked":true})"},
      {{"context", "--all", "--max-chars", "100"}, R"({"all":true,"maxChars":100})"},
      {{"open", "3f9a1c2e", "--main"}, R"({"main":true,"target":"3f9a1c2e"})"},
      {{"append", "todo call", "--page", "", "--under", "a1"},
       R"({"page":"","text":"todo call","under":"a1"})"},
      {{"append", "-"}, R"({"text":"-"})"},
      {{"set", "c41d9e07", "Deposit", "is", "3", "months", "--if-updated", "2026-10-15T10:02"},
       R"({"ifUpdated":"2026-10-15T10:02","target":"c41d9e07","text":"Deposit is 3 months"})"},
      {{"delete", "a", "b"}, R"({"target":"a b"})"},
      {{"revert"}, R"({})"},
      {{"revert", "-n"}, R"({"dryRun":true})"},
      {{"revert", "c41d9e07", "d00d1e55", "--session", "s-1"},
       R"({"session":"s-1","targets":["c41d9e07","d00d1e55"]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(params_of(c.words), c.params);
  }
}

TEST(Params, TextsTravelUnchangedInOneLine) {
  EXPECT_EQ(params_of({"append", "--", "a \"q\"\n\u2192\t-x"}),
            "{\"text\":\"a \\\"q\\\"\\n\u2192\\t-x\"}");
}

}  // namespace
}  // namespace args

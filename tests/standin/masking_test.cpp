// The stand-in's secrets: text between two runs of tildes on one line is masked wherever
// results show it, and never searched.

#include <gtest/gtest.h>

#include <string>

#include "raw_client.hpp"
#include "standin_process.hpp"

namespace standin_test {
namespace {

using nlohmann::json;

TEST(StandInMasking, HidesTextBetweenTwoRunsOfTildesOnOneLine) {
  struct Case {
    std::string stored;
    std::string shown;  // empty: as stored, and not masked
  };
  const Case cases[] = {
      {"Wi-Fi: ~~canal-7731~~ at the flat", "Wi-Fi: ••• at the flat"},
      {"Wi-Fi: ~BlueCanal-7731~", "Wi-Fi: •••"},
      // A lone tilde for "about" opens a span that the next one closes.
      {"Rent is ~1350 EUR, deposit ~2700 EUR", "Rent is •••2700 EUR"},
      {"~~~a~~~ and ~b~", "••• and •••"},
      {"~~a~ b", "••• b"},   // any run closes, whatever its length
      {"~a~b~c", "•••b~c"},  // the third run has no partner
      {"~a~\n~b~", "•••\n•••"},
      {"about ~3 months", ""},
      {"one ~line\nanother~ line", ""},  // a span never crosses a line break
      {"~~", ""},
      {"≈ 3 months, ∼ typed", ""},  // not tildes at all
  };
  StandIn standin;
  RawClient client(standin.socket());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const json added = client.call("append", {{"text", c.stored}})["result"]["added"];
    EXPECT_EQ(added["text"], c.shown.empty() ? c.stored : c.shown);
    EXPECT_EQ(added.contains("masked"), !c.shown.empty());
  }
  // What is masked is never searched.
  client.call("append", {{"text", "~zebra~ crossing"}});
  EXPECT_EQ(client.call("search", {{"query", "zebra"}})["result"]["hits"], json::array());
}

TEST(StandInMasking, KeepsTheSecretsOfBothNotebooksHidden) {
  struct Case {
    Notes notes;
    std::string page;
    std::string ref;
    std::string shown;
  };
  const Case cases[] = {
      {{}, "Berlin plans", "b7a8c9d0", "Wi-Fi: ••• at the new flat"},
      {sample_notes(), "Accounts", "cdc106c1", "Wi-Fi at the new flat: •••"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    StandIn standin({}, {}, c.notes);
    RawClient client(standin.socket());
    const json read = client.call("read", {{"target", c.page}});
    bool found = false;
    for (const json& b : read["result"]["blocks"]) {
      if (b["ref"] != c.ref) continue;
      found = true;
      EXPECT_EQ(b["text"], c.shown);
      EXPECT_EQ(b["masked"], true);
    }
    EXPECT_TRUE(found) << read.dump();
  }
}

}  // namespace
}  // namespace standin_test

// The stand-in's refusals: each hint names what the agent may do next.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "raw_client.hpp"
#include "standin_process.hpp"
#include "support/temp_dir.hpp"

namespace standin_test {
namespace {

using nlohmann::json;

TEST(StandInRefusals, HintWhatTheAgentMayDoNext) {
  struct Case {
    std::string method;
    json params;
    std::string code;
    std::string message;
    std::string hint;
  };
  const Case cases[] = {
      {"set",
       {{"target", "c41d9e55"}, {"text", "x"}},
       "not_agent_block",
       "Bullet c41d9e55 is the user's, not yours.",
       "Ask the user to change it; you may change only bullets you wrote (and add a correction "
       "only if the user asks for one)."},
      {"delete",
       {{"target", "c41d9e55"}},
       "not_agent_block",
       "Bullet c41d9e55 is the user's, not yours.",
       "Ask the user to delete it; you may delete only bullets you wrote."},
      {"revert",
       {{"targets", {"c41d9e55"}}},
       "not_agent_block",
       "Bullet c41d9e55 is the user's, not yours.",
       "Ask the user about it; revert takes back only bullets you wrote."},
      {"revert",
       {{"session", "nope"}},
       "usage",
       "There is no session nope.",
       "Session ids come as `session` in each write reply. Run: olvek revert -n (its `session` is "
       "the latest one)"},
      {"read",
       {{"target", "No such page"}},
       "page_not_found",
       "No page is titled \"No such page\".",
       "Run: olvek search \"@pages <words>\" to find the title."},
      {"read",
       {{"target", "2026-10-13"}},
       "page_not_found",
       "There is no journal page for 2026-10-13.",
       "Nothing was noted on that day yet; say so."},
      {"read",
       {{"target", "c41d9e"}},
       "ambiguous_ref",
       "The ref c41d9e matches 2 ids.",
       "Pass the ref of the one you mean: c41d9e07 \"Deposit is 2 months\", c41d9e55 \"todo "
       "viewing on Saturday\" (--ids shows whole ids)."},
  };
  StandIn standin;
  RawClient client(standin.socket());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.params.dump());
    const json error = client.call(c.method, c.params)["error"];
    EXPECT_EQ(error["data"]["code"], c.code);
    EXPECT_EQ(error["message"], c.message);
    EXPECT_EQ(error["data"]["hint"], c.hint);
  }
}

// Bullets whose ids all start with abcdef, the first holding a secret and the second a long
// text on two lines, and a session that changed those two.
std::string lookalike_notes() {
  std::string blocks;
  for (int i = 1; i <= 7; ++i) {
    const std::string text = i == 1   ? "Wi-Fi: ~~canal-7731~~"
                             : i == 2 ? "A long first line that goes on and on past the cut\\nmore"
                                      : "Bullet " + std::to_string(i);
    blocks += std::string(i == 1 ? "" : ",") + R"({"id":"abcdef0)" + std::to_string(i) +
              R"(000000","text":")" + text + R"(","createdAt":"2026-01-01T00:00:00.000"})";
  }
  // A session of an earlier run that changed the first two.
  const std::string session =
      R"({"id":"s-look","changes":[{"kind":"changed","id":"abcdef01000000","before":"a"},)"
      R"({"kind":"changed","id":"abcdef02000000","before":"b"}]})";
  return R"({"pages":[{"id":"11112222","title":"Look","createdAt":"2026-01-01","blocks":[)" +
         blocks + R"(]}],"sessions":[)" + session + "]}";
}

TEST(StandInRefusals, AnAmbiguousRefNamesAHandfulOfItsBulletsAsResultsShowThem) {
  support::TempDir dir;
  const auto notes = dir.path() / "notes.json";
  std::ofstream(notes) << lookalike_notes();
  StandIn standin({}, {}, {notes, test_today});
  RawClient client(standin.socket());
  const json error = client.call("read", {{"target", "abcdef"}})["error"];
  EXPECT_EQ(error["data"]["code"], "ambiguous_ref");
  EXPECT_EQ(error["data"]["hint"],
            "Pass the ref of the one you mean: abcdef01 \"Wi-Fi: •••\", abcdef02 \"A long first "
            "line that goes on and on pa…\", abcdef03 \"Bullet 3\", abcdef04 \"Bullet 4\", "
            "abcdef05 \"Bullet 5\" and 2 more (--ids shows whole ids).");
  // Among the writes of a session too.
  const json reverted = client.call("revert", {{"targets", {"abcdef"}}})["error"];
  EXPECT_EQ(reverted["data"]["code"], "ambiguous_ref");
  EXPECT_EQ(reverted["data"]["hint"],
            "Pass the ref of the one you mean: abcdef02 \"A long first line that goes on and on "
            "pa…\", abcdef01 \"Wi-Fi: •••\" (--ids shows whole ids).");
}

}  // namespace
}  // namespace standin_test

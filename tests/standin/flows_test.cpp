// The real olvek driven against the stand-in, as an agent would use it.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "standin_process.hpp"
#include "support/contents.hpp"
#include "support/launch.hpp"

namespace standin_test {
namespace {

using nlohmann::json;

struct Outcome {
  int exit_code;
  json out;  // the parsed JSON document on stdout
  std::string text;
  std::string err;
};

// Runs olvek against this stand-in.
Outcome olvek_at(const StandIn& standin, std::vector<std::string> args, std::string input = "") {
  support::Launch job;
  job.args = std::move(args);
  job.env = {{"OLVEK_SOCKET", standin.socket().string()}, {"HOME", standin.folder().string()}};
  job.input = std::move(input);
  const support::Result r = support::launch(job);
  return {r.exit_code, json::parse(r.out, nullptr, false), r.out, r.err};
}

class Flows : public testing::Test {
 protected:
  explicit Flows(std::vector<std::string> extra = {}) : m_standin(std::move(extra)) {}

  Outcome olvek(std::vector<std::string> args, std::string input = "") {
    return olvek_at(m_standin, std::move(args), std::move(input));
  }

  // The error code of a failed run.
  static std::string code(const Outcome& run) {
    const json& e = run.out;
    return e.is_object() && e.contains("error") ? e["error"]["code"].get<std::string>() : "";
  }

  StandIn m_standin;
};

TEST_F(Flows, AgentSearchesReadsAppendsSetsDeletesAndReverts) {
  const Outcome found = olvek({"search", "deposit"});
  ASSERT_EQ(found.exit_code, 0) << found.err;
  ASSERT_FALSE(found.out["hits"].empty());
  const json hit = found.out["hits"][0];
  EXPECT_EQ(hit["ref"], "c41d9e07");
  EXPECT_EQ(hit["page"]["title"], "Berlin plans");
  EXPECT_EQ(hit["path"], json::array({"Flat hunting"}));

  const Outcome read = olvek({"read", hit["ref"]});
  ASSERT_EQ(read.exit_code, 0) << read.err;
  EXPECT_EQ(read.out["focus"], "c41d9e07");
  ASSERT_EQ(read.out["blocks"].size(), 2u);  // its parent and itself
  EXPECT_EQ(read.out["blocks"][1]["depth"], 1);

  const Outcome added = olvek({"append", "Ask for a receipt", "--under", "c41d9e07"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  const std::string ref = added.out["added"]["ref"];
  const std::string session = added.out["session"];
  EXPECT_EQ(added.out["added"]["by"], "agent");
  EXPECT_EQ(added.out["page"]["title"], "Berlin plans");
  EXPECT_EQ(olvek({"read", "c41d9e07"}).out["blocks"].back()["ref"], ref);

  const std::string first_update = added.out["added"]["updatedAt"];
  const Outcome set = olvek({"set", ref, "Ask for a signed receipt", "--if-updated", first_update});
  ASSERT_EQ(set.exit_code, 0) << set.err;
  EXPECT_EQ(set.out["block"]["text"], "Ask for a signed receipt");
  EXPECT_NE(set.out["block"]["updatedAt"], first_update);
  EXPECT_EQ(set.out["session"], session);

  // A second writer read the bullet before that edit: refused, nothing changed.
  const Outcome stale = olvek({"set", ref, "Something else", "--if-updated", first_update});
  EXPECT_EQ(stale.exit_code, 6);
  EXPECT_EQ(code(stale), "changed_since_read");
  EXPECT_EQ(olvek({"read", ref}).out["blocks"].back()["text"], "Ask for a signed receipt");

  const Outcome dry = olvek({"revert", "-n"});
  ASSERT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_EQ(dry.out["removed"], json::array({ref}));
  EXPECT_EQ(dry.out["dryRun"], true);
  EXPECT_EQ(dry.out["session"], session);
  EXPECT_EQ(olvek({"read", ref}).exit_code, 0);  // still there

  const Outcome reverted = olvek({"revert"});
  ASSERT_EQ(reverted.exit_code, 0) << reverted.err;
  EXPECT_EQ(reverted.out["removed"], json::array({ref}));
  EXPECT_EQ(reverted.out["dryRun"], false);
  const Outcome gone = olvek({"read", ref});
  EXPECT_EQ(gone.exit_code, 4);
  EXPECT_EQ(code(gone), "block_not_found");
  EXPECT_TRUE(olvek({"revert"}).out["removed"].empty());  // nothing left to take back
}

TEST_F(Flows, RefusesTheUsersBulletsWhateverIsSent) {
  struct Case {
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {{"set", "c41d9e55", "mine now"}},
      {{"set", "a81c0d44", "mine now", "--if-updated", "2026-09-01T18:23:10.004"}},
      {{"delete", "c41d9e55"}},
      {{"delete", "e11e2f66"}},
      {{"revert", "c41d9e55"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome run = olvek(c.args);
    EXPECT_EQ(run.exit_code, 6);
    EXPECT_EQ(code(run), "not_agent_block");
  }
  EXPECT_EQ(olvek({"read", "c41d9e55"}).out["blocks"].back()["text"], "todo viewing on Saturday");
}

TEST_F(Flows, DeleteKeepsTheUsersBulletsUnderIt) {
  const Outcome deleted = olvek({"delete", "d00d1e55", "--ids"});
  ASSERT_EQ(deleted.exit_code, 0) << deleted.err;
  EXPECT_EQ(deleted.out["deleted"], json::array({"d00d1e55"}));
  EXPECT_EQ(deleted.out["deletedIds"], json::array({"d00d1e5500000000000000000000aaaa"}));
  EXPECT_EQ(deleted.out["keptUserBullets"], json::array({"e11e2f66"}));
  EXPECT_TRUE(deleted.out["session"].is_string());
  // The kept bullet moved up into its place, at the top level of the page.
  const Outcome page = olvek({"read", "Berlin plans"});
  std::vector<std::string> top;
  for (const json& b : page.out["blocks"])
    if (b["depth"] == 0) top.push_back(b["ref"]);
  EXPECT_EQ(top, (std::vector<std::string>{"a81c0d44", "e11e2f66", "b7a8c9d0"}));
  // Revert can't bring a deleted bullet back, and says so.
  const Outcome revert = olvek({"revert"});
  ASSERT_EQ(revert.out["skipped"].size(), 1u);
  EXPECT_EQ(revert.out["skipped"][0]["ref"], "d00d1e55");
}

TEST_F(Flows, RevertSkipsBulletsChangedSinceAndTakesBackOnlyTheGivenRefs) {
  const Outcome one = olvek({"append", "first"});
  const Outcome two = olvek({"append", "second"});
  const Outcome changed = olvek({"set", "c41d9e07", "Deposit is 3 months"});
  ASSERT_EQ(changed.exit_code, 0) << changed.err;
  const std::string first = one.out["added"]["ref"], second = two.out["added"]["ref"];
  EXPECT_EQ(one.out["page"]["title"], test_today);  // today's journal, created for it

  // d00d1e55 is the agent's, but from no session of this run.
  const Outcome just = olvek({"revert", first, "d00d1e55"});
  ASSERT_EQ(just.exit_code, 0) << just.err;
  EXPECT_EQ(just.out["removed"], json::array({first}));
  ASSERT_EQ(just.out["skipped"].size(), 1u);
  EXPECT_EQ(just.out["skipped"][0]["ref"], "d00d1e55");
  EXPECT_EQ(olvek({"read", second}).exit_code, 0);

  const Outcome rest = olvek({"revert", "--session", changed.out["session"]});
  EXPECT_EQ(rest.out["removed"], json::array({second}));
  EXPECT_EQ(rest.out["restored"], json::array({"c41d9e07"}));
  EXPECT_EQ(olvek({"read", "c41d9e07"}).out["blocks"].back()["text"], "Deposit is 2 months");

  const Outcome unknown = olvek({"revert", "--session", "s-nope"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(olvek({"revert", "ffffff00"}).exit_code, 4);
}

TEST_F(Flows, FailuresEndWithTheirExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string code;
  };
  const Case cases[] = {
      {{"read", "Nowhere"}, 4, "page_not_found"},
      {{"read", "ffffff00"}, 4, "block_not_found"},
      {{"read", "c41d9e"}, 4, "ambiguous_ref"},
      {{"links", "c41d9e07"}, 4, "page_not_found"},
      {{"append", "x", "--page", "Nowhere"}, 4, "page_not_found"},
      {{"append", "x", "--under", "Berlin plans"}, 4, "block_not_found"},
      {{"open", "Nowhere"}, 4, "page_not_found"},
      {{"search", "x", "--cursor", "nonsense"}, 1, "usage"},
      {{"search", "@date(soon)"}, 1, "usage"},
      {{"append", " "}, 1, "usage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome run = olvek(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_EQ(code(run), c.code);
  }
}

TEST_F(Flows, SearchRanksFiltersAndPages) {
  struct Case {
    std::string query;
    std::vector<std::string> refs;
  };
  const Case cases[] = {
      {"deposit", {"c41d9e07", "5f607182"}},
      {"deposit -months", {"5f607182"}},
      {"@date(2026-10-14)", {"c41d9e55", "8293a4b5", "718293a4"}},  // and that day's journal page
      {"landlord @date(>2026-09)", {"8293a4b5"}},
      {"landlord @date(<2026-10)", {}},
      {"@pages berlin", {"3f9a1c2e"}},
      {"canal", {}},  // only inside a masked secret
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const Outcome run = olvek({"search", c.query});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> refs;
    for (const json& h : run.out["hits"]) refs.push_back(h["ref"]);
    std::sort(refs.begin(), refs.end());
    std::vector<std::string> expected = c.refs;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(refs, expected);
  }
  // A limit and its cursor walk the whole list once.
  std::vector<std::string> walked;
  std::vector<std::string> args = {"search", "berlin", "--limit", "1"};
  for (int i = 0; i < 10; ++i) {
    const Outcome page = olvek(args);
    ASSERT_EQ(page.out["hits"].size(), 1u);
    walked.push_back(page.out["hits"][0]["ref"]);
    if (!page.out.contains("next")) break;
    args = {"search", "berlin", "--limit", "1", "--cursor", page.out["next"]};
  }
  EXPECT_EQ(walked.size(), olvek({"search", "berlin"}).out["total"].get<std::size_t>());
  EXPECT_EQ(std::set<std::string>(walked.begin(), walked.end()).size(), walked.size());
  // --page keeps hits to one page.
  const Outcome scoped = olvek({"search", "berlin", "--page", "Moving"});
  ASSERT_FALSE(scoped.out["hits"].empty());
  for (const json& h : scoped.out["hits"]) EXPECT_EQ(h["page"]["title"], "Moving");
}

TEST_F(Flows, ReadTruncatesAtMaxCharsAndContinuesAtNext) {
  const Outcome whole = olvek({"read", "Berlin plans"});
  ASSERT_EQ(whole.exit_code, 0);
  EXPECT_EQ(whole.out["truncated"], false);
  EXPECT_EQ(whole.out["linkedFrom"]["total"], 2);
  EXPECT_EQ(whole.out["page"]["backlinks"], 2);
  EXPECT_EQ(whole.out["page"]["blocks"], 6);
  EXPECT_EQ(olvek({"read", "berlin PLANS", "--backlinks", "0"}).out["linkedFrom"]["hits"],
            json::array());

  std::vector<json> pieces;
  std::vector<std::string> args = {"read", "Berlin plans", "--max-chars", "20"};
  for (int i = 0; i < 10; ++i) {
    const Outcome part = olvek(args);
    ASSERT_EQ(part.exit_code, 0) << part.err;
    for (const json& b : part.out["blocks"]) pieces.push_back(b);
    if (!part.out.contains("next")) break;
    EXPECT_EQ(part.out["truncated"], true);
    args = {"read", "Berlin plans", "--max-chars", "20", "--cursor", part.out["next"]};
  }
  EXPECT_EQ(json(pieces), whole.out["blocks"]);
  EXPECT_EQ(olvek({"read", "a81c0d44", "--depth", "0"}).out["blocks"].size(), 1u);
}

TEST_F(Flows, BulletsCarryTheirFlagsAndSecretsStayMasked) {
  const Outcome page = olvek({"read", "Berlin plans"});
  std::map<std::string, json> by_ref;
  for (const json& b : page.out["blocks"]) by_ref[b["ref"]] = b;
  EXPECT_EQ(by_ref["a81c0d44"]["collapsed"], true);
  EXPECT_EQ(by_ref["c41d9e55"]["task"], "todo");
  EXPECT_EQ(by_ref["b7a8c9d0"]["masked"], true);
  EXPECT_EQ(page.text.find("canal-7731"), std::string::npos);
}

TEST_F(Flows, TasksAreFoundByTheirWordAndLinkToTheTaskPages) {
  const Outcome found = olvek({"search", "todo", "--limit", "50"});
  ASSERT_EQ(found.exit_code, 0) << found.err;
  ASSERT_EQ(found.out["hits"].size(), 1u);
  EXPECT_EQ(found.out["hits"][0]["ref"], "c41d9e55");
  EXPECT_EQ(found.out["hits"][0]["text"], "todo viewing on Saturday");  // as stored
  EXPECT_EQ(found.out["hits"][0]["task"], "todo");

  // Every task links to the page of its word, which answers though no such page exists.
  const Outcome done = olvek({"append", "done booked the van"});
  ASSERT_EQ(done.exit_code, 0) << done.err;
  struct Case {
    std::string target;
    std::vector<std::string> refs;
    std::string task;
  };
  const Case cases[] = {
      {"todo", {"c41d9e55"}, "todo"},
      {"DONE", {done.out["added"]["ref"]}, "done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const Outcome links = olvek({"links", c.target});
    ASSERT_EQ(links.exit_code, 0) << links.err;
    EXPECT_EQ(links.out["page"], json({{"title", c.task}}));
    EXPECT_EQ(links.out["total"], c.refs.size());
    std::vector<std::string> refs;
    for (const json& h : links.out["hits"]) {
      refs.push_back(h["ref"]);
      EXPECT_EQ(h["task"], c.task);
      EXPECT_EQ(h["matched"], "linked");
    }
    EXPECT_EQ(refs, c.refs);
  }
  const Outcome pages = olvek({"pages"});
  for (const json& p : pages.out["pages"]) EXPECT_NE(p["title"], "todo");
  EXPECT_EQ(code(olvek({"read", "todo"})), "page_not_found");  // no page, only links
}

TEST_F(Flows, OpenRecordsTheWindowThatContextThenShows) {
  const Outcome hidden = olvek({"open", "c41d9e07"});  // inside a collapsed bullet
  ASSERT_EQ(hidden.exit_code, 0) << hidden.err;
  EXPECT_EQ(hidden.out["window"], "popout");
  EXPECT_EQ(hidden.out["scrolled"], false);
  EXPECT_EQ(olvek({"open", "b7a8c9d0"}).out["scrolled"], true);

  const Outcome context = olvek({"context", "--all", "--ids"});
  EXPECT_EQ(context.out["window"], "popout");
  EXPECT_EQ(context.out["focus"], "b7a8c9d0");
  EXPECT_EQ(context.out["focusId"], "b7a8c9d000000000000000000000aaaa");
  EXPECT_EQ(context.out["page"]["title"], "Berlin plans");
  ASSERT_EQ(context.out["windows"].size(), 1u);

  EXPECT_EQ(olvek({"open", "Moving", "--main"}).out["window"], "main");
  EXPECT_EQ(olvek({"context"}).out["page"]["title"], "Moving");
}

TEST_F(Flows, EveryCommandReadsWellInText) {
  struct Case {
    std::vector<std::string> args;
    std::string shows;
  };
  const Case cases[] = {
      {{"status"}, "access: on\n"},
      {{"search", "deposit"},
       "1. Deposit is 2 months\n   Berlin plans › Flat hunting · 2026-10-15 10:02:41.375"},
      {{"search", "zebra"}, "No matches for \"zebra\"."},
      {{"read", "c41d9e07"}, "  ▸ Deposit is 2 months  c41d9e07\n"},
      {{"read", "Berlin plans"}, "Linked references (2):\n"},
      {{"pages", "--journal"}, "2026-10-14  · journal · 1 bullet · 0 links  718293a4\n"},
      {{"links", "Berlin plans", "--unlinked"}, "3 linking to Berlin plans\n"},
      {{"context"}, "window: main\n"},
      {{"open", "Moving"}, "Opened \"Moving\" in a pop-out.\n"},
      {{"append", "todo call the landlord"}, " to 2026-10-15\n"},
      {{"set", "c41d9e07", "Deposit is 3 months"}, "updated c41d9e07\n"},
      {{"revert", "-n"}, "(dry run, nothing changed)\n"},
      {{"delete", "c41d9e07"}, "deleted c41d9e07\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.push_back("--text");
    const Outcome run = olvek(args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.text.find(c.shows), std::string::npos) << run.text;
  }
}

TEST_F(Flows, StopFailsTheNextWriteThenAccessGoesOff) {
  EXPECT_EQ(olvek({"status"}).exit_code, 0);
  // No wait: the signal is pending before the next run connects, and the stand-in's one thread
  // takes it on its way out of the wait that sees the connection, before it serves.
  ::kill(m_standin.pid(), SIGUSR1);
  EXPECT_EQ(olvek({"read", "Moving"}).exit_code, 0);  // reading is still allowed
  const Outcome write = olvek({"append", "one more thing"});
  EXPECT_EQ(write.exit_code, 6);
  EXPECT_EQ(code(write), "stopped_by_user");
  const Outcome after = olvek({"status"});
  EXPECT_EQ(after.exit_code, 2);
  EXPECT_EQ(code(after), "app_unreachable");
}

class IndexMissing : public Flows {
 protected:
  IndexMissing() : Flows({"--no-index"}) {}
};

TEST_F(IndexMissing, SearchAndLinksFailWhileReadingWorks) {
  EXPECT_EQ(olvek({"search", "deposit"}).exit_code, 3);
  EXPECT_EQ(code(olvek({"links", "Moving"})), "index_missing");
  EXPECT_EQ(olvek({"read", "Moving"}).exit_code, 0);
  EXPECT_EQ(olvek({"status"}).out["index"], "missing");
}

class Saving : public Flows {
 protected:
  Saving() : Flows({"--save"}) {}
};

TEST_F(Saving, WritesGoToTheNotesFileAndAFailedSaveChangesNothing) {
  const Outcome added = olvek({"append", "kept on disk"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  EXPECT_NE(support::contents(m_standin.notes()).find("kept on disk"), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(m_standin.folder()))  // no temporary
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();

  // A folder that can't take the temporary file: internal, and the bullet stays as it was.
  const auto moved = m_standin.folder() / "moved";
  std::filesystem::create_directory(moved);
  std::filesystem::rename(m_standin.notes(), moved / "notes.json");
  std::filesystem::create_directory(m_standin.notes());  // a folder where the file was
  const Outcome failed = olvek({"set", added.out["added"]["ref"], "changed"});
  EXPECT_EQ(failed.exit_code, 5);
  EXPECT_EQ(code(failed), "internal");
  EXPECT_EQ(olvek({"read", added.out["added"]["ref"]}).out["blocks"].back()["text"],
            "kept on disk");
}

TEST_F(Saving, SessionsAreKeptInTheNotesFileAndStillRevertAfterARestart) {
  const Outcome added = olvek({"append", "kept with its session"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  const std::string session = added.out["session"];
  const json saved = json::parse(std::ifstream(m_standin.notes()));
  ASSERT_EQ(saved["sessions"].size(), 1u);
  EXPECT_EQ(saved["sessions"][0]["id"], session);
  m_standin.stop();

  // A stand-in started on the saved file takes the session back; a write starts a new one.
  const StandIn again({"--save"}, {}, {m_standin.notes(), test_today});
  const Outcome dry = olvek_at(again, {"revert", "--session", session, "-n"});
  ASSERT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_EQ(dry.out["removed"], json::array({added.out["added"]["ref"]}));
  const Outcome later = olvek_at(again, {"append", "after the restart"});
  ASSERT_EQ(later.exit_code, 0) << later.err;
  EXPECT_NE(later.out["session"], session);
  const json resaved = json::parse(std::ifstream(again.notes()));
  ASSERT_EQ(resaved["sessions"].size(), 2u);
  EXPECT_EQ(resaved["sessions"][0]["id"], session);
  EXPECT_EQ(resaved["sessions"][1]["id"], later.out["session"]);
}

TEST_F(Saving, ANotesFileThatIsALinkIsSavedToItsTargetAndStaysALink) {
  const auto real = m_standin.folder() / "real";
  std::filesystem::create_directory(real);
  std::filesystem::rename(m_standin.notes(), real / "notes.json");
  std::filesystem::create_symlink("real/notes.json", m_standin.notes());
  const Outcome added = olvek({"append", "kept through the link"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(m_standin.notes())));
  EXPECT_NE(support::contents(real / "notes.json").find("kept through the link"),
            std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(real),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace standin_test

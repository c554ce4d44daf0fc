// What the main skill's prose claims, tried on the stand-in with its sample notebook as an
// agent's shell runs it: text passed its ways arrives as typed, its citation credits the
// user, and its recipes for undoing do what they say.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "shell.hpp"
#include "skill/bundle.hpp"
#include "standin_process.hpp"
#include "support/shells.hpp"

namespace standin_test {
namespace {

using nlohmann::json;
using support::single_quoted;

std::string main_skill() { return std::string(skill::bundle().front().text); }

// Text that a shell changes wherever it reads it: a percent sign and backslashes for printf,
// a variable, a command, both quotes and a Windows path.
const std::string first_line = R"(30% $HOME `date` 'single' "double" \\ C:\new)";
const std::string hostile = first_line + "\nsecond line";

// A quoted here-document of the text, after the command that reads it from "-".
std::string here_document(const std::string& command, const std::string& text) {
  return command + " <<'EOF'\n" + text + "\nEOF\n";
}

// The printf the skill allows: each line an argument of '%s\n'.
std::string printf_lines(const std::string& text) {
  std::string out = R"(printf '%s\n')";
  std::size_t from = 0;
  while (true) {
    const std::size_t end = text.find('\n', from);
    out += " " + single_quoted(text.substr(from, end - from));
    if (end == std::string::npos) return out;
    from = end + 1;
  }
}

json parsed(const support::Result& run) { return json::parse(run.out, nullptr, false); }

// The stored text of a bullet, as `read` gives it.
std::string stored(const StandIn& standin, const std::string& ref) {
  const json read = parsed(in_shell(standin, "olvek read " + ref));
  for (const json& b : read["blocks"])
    if (b["ref"] == ref) return b["text"];
  return "(no bullet " + ref + ")";
}

TEST(SkillClaims, TheSkillShowsEachWayOfPassingTextTheseTestsTry) {
  const std::string skill = main_skill();
  for (const std::string shown : {R"('\'')", "after `--` if it starts with \"-\"", "<<'EOF'",
                                  R"(printf '%s\n')", "`set <ref> -`"})
    EXPECT_NE(skill.find(shown), std::string::npos) << shown;
}

TEST(SkillClaims, TextPassedAsTheSkillSaysIsStoredByteForByte) {
  struct Case {
    std::string script;
    std::string text;
  };
  // c41d9e07 is the agent's bullet of the sample's latest session.
  const Case cases[] = {
      {"olvek append " + single_quoted(first_line), first_line},
      {"olvek append " + single_quoted(first_line) + " --page \"Moving\"", first_line},
      {"olvek append -- " + single_quoted("-" + first_line), "-" + first_line},
      {here_document("olvek append -", hostile), hostile},
      {here_document("olvek append - --page \"Moving\"", hostile), hostile},
      {printf_lines(hostile) + " | olvek append -", hostile},
      {"olvek set c41d9e07 " + single_quoted(first_line) + " --if-updated 2026-10-15T10:02:41.375",
       first_line},
      {here_document("olvek set c41d9e07 -", hostile), hostile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const StandIn standin({}, {}, sample_notes());
    const support::Result run = in_shell(standin, c.script);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const json reply = parsed(run);
    const json& bullet = reply.contains("added") ? reply["added"] : reply["block"];
    EXPECT_EQ(bullet["text"], c.text);
    EXPECT_EQ(stored(standin, bullet["ref"]), c.text);
  }
}

TEST(SkillClaims, TheCitationExampleCitesABulletTheUserWroteThatDay) {
  const std::string skill = main_skill();
  const std::regex example(
      R"re(- Cite bullets by `ref`[^"]*"On (\d{4}-\d\d-\d\d) [^"]*\(([0-9a-f]{8})\)\.")re");
  std::smatch cited;
  ASSERT_TRUE(std::regex_search(skill, cited, example));
  const StandIn standin({}, {}, sample_notes());
  const json read = parsed(in_shell(standin, "olvek read " + cited[2].str()));
  ASSERT_TRUE(read.contains("blocks")) << read.dump();
  for (const json& b : read["blocks"]) {
    if (b["ref"] != cited[2].str()) continue;
    EXPECT_EQ(b["by"], "user");
    EXPECT_FALSE(b.contains("mirrorOf"));
    EXPECT_FALSE(b.contains("guest"));
    EXPECT_EQ(b["createdAt"].get<std::string>().substr(0, 10), cited[1].str());
  }
}

class SkillRecipes : public testing::Test {
 protected:
  json olvek(const std::string& args) {
    const support::Result run = in_shell(m_standin, "olvek " + args);
    EXPECT_EQ(run.exit_code, 0) << args << ": " << run.err;
    return parsed(run);
  }
  std::string added(const std::string& args) { return olvek("append " + args)["added"]["ref"]; }
  bool exists(const std::string& ref) {
    return in_shell(m_standin, "olvek read " + ref).exit_code == 0;
  }

  StandIn m_standin{{}, {}, sample_notes()};
};

TEST_F(SkillRecipes, AnOutlineGrowsUnderTheRefAnAppendReturns) {
  const std::string parent = added("'Moving day'");
  const std::string child = added("'Van at 8:00' --under " + parent);
  const json read = olvek("read " + parent);
  ASSERT_EQ(read["blocks"].size(), 2u);
  EXPECT_EQ(read["blocks"][1]["ref"], child);
  EXPECT_EQ(read["blocks"][1]["depth"].get<int>(), read["blocks"][0]["depth"].get<int>() + 1);
}

TEST_F(SkillRecipes, RevertOfARefUndoesOnlyThatWrite) {
  const std::string first = added("'First note'");
  const std::string second = added("'Second note'");
  EXPECT_EQ(olvek("revert " + second)["removed"], json::array({second}));
  EXPECT_TRUE(exists(first));
  EXPECT_FALSE(exists(second));
}

TEST_F(SkillRecipes, PlainRevertUndoesTheWholeSession) {
  const std::string first = added("'First note'");
  const std::string second = added("'Second note'");
  EXPECT_EQ(olvek("revert")["removed"], json::array({second, first}));
  EXPECT_FALSE(exists(first));
  EXPECT_FALSE(exists(second));
}

TEST_F(SkillRecipes, AnAgentBulletOfAnEarlierSessionGoesWithDelete) {
  added("'First note today'");
  // 4d46c1ee is the agent's summary, written in the sample's earlier session.
  const json reverted = olvek("revert 4d46c1ee");
  EXPECT_EQ(reverted["removed"], json::array());
  ASSERT_EQ(reverted["skipped"].size(), 1u);
  EXPECT_EQ(reverted["skipped"][0]["reason"].get<std::string>().rfind("not written in session", 0),
            0u);
  EXPECT_TRUE(exists("4d46c1ee"));
  EXPECT_EQ(olvek("delete 4d46c1ee")["deleted"], json::array({"4d46c1ee"}));
  EXPECT_FALSE(exists("4d46c1ee"));
}

}  // namespace
}  // namespace standin_test

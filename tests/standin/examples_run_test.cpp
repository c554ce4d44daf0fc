// Every example command line of the help texts and the skills, run as written by /bin/sh
// against a stand-in on the sample notebook, does what its text says.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "examples.hpp"
#include "shell.hpp"
#include "standin_process.hpp"

namespace standin_test {
namespace {

using examples::Words;
using nlohmann::json;

// What one example line does on the sample: it ends with `exit_code`, and its output holds
// `value` (JSON) at the JSON pointer `member` or, with no member, holds `value` as text.
struct Truth {
  // The key of the row: it has to equal the line in the text character by character, so a reworded
  // example needs its row reworded too.
  std::string_view line;
  // Checked for every row, whether or not `member` is set.
  int exit_code;
  // For example "/hits/0/text" is the `text` of the first element of `hits`. Left empty for output
  // that isn't JSON, such as help texts.
  std::string_view member;
  // Parsed as JSON when `member` is set, so a string brings its own quotes: R"("on")" is the
  // string on, while "5" is a number and "true" a boolean. Without a member it's a plain piece of
  // the output and takes no extra quotes.
  std::string_view value;
  // For a line with <next>: the command line whose answer's `next` it goes on from.
  std::string_view earlier = {};
};

// Lines as the texts show them, placeholders and all.
constexpr Truth truths[] = {
    {"olvek status", 0, "/access", R"("on")"},
    {"olvek status --json", 0, "/access", R"("on")"},
    {"olvek --help", 0, "", "Examples:\n"},
    {"olvek <command> --help", 0, "", "Flags for every command:\n"},
    {"olvek context", 0, "/selection", R"("2 months")"},
    {"olvek context --all", 0, "/windows/1/window", R"("popout")"},

    {"olvek search \"moving to Berlin\"", 0, "/next", R"("c10")"},
    {"olvek search \"moving to Berlin\" --json", 0, "/next", R"("c10")"},
    {"olvek search \"moving to Berlin\" --cursor <next>", 0, "/hits/0/text",
     R"("Helping with the move to Berlin in December")", "olvek search \"moving to Berlin\""},
    {"olvek search \"rent @date(>2026-06) -sublet\" --limit 20", 0, "/total", "5"},
    {"olvek search \"rent @date(>2026-06)\" --limit 20", 0, "/total", "6"},
    {"olvek search -- \"-sublet rent\"", 0, "/hits/5/text",
     R"("Old flat: the rent went up again in March")"},
    {"olvek search \"flat deposit landlord\"", 0, "/hits/0/text",
     R"("Ask the landlord for a receipt for the deposit")"},
    {"olvek search \"flat\" --page \"Berlin plans\"", 0, "/hits/0/page/title", R"("Berlin plans")"},
    {"olvek search \"@pages berlin\"", 0, "/hits/0/text", R"("Berlin plans")"},
    {"olvek search \"@pages <words>\"", 0, "/hits/0/matched", R"("title")"},
    {"olvek search todo --limit 50", 0, "/hits/0/task", R"("todo")"},
    {"olvek search \"Quiz on <page title>\"", 0, "/hits/0/by", R"("agent")"},
    {"olvek search \"Quiz on\" --limit 50", 0, "/hits/0/text",
     R"("Quiz on [[Berlin plans]]: 3/5 solid. Missed: the deposit, the moving day")"},
    {"olvek search \"Why check on\" --limit 50", 0, "/hits/0/text",
     R"("Why check on [[Berlin plans]]: unexplained: why Kreuzberg and not Neukölln")"},
    {"olvek search \"Feynman check on\" --limit 50", 0, "/hits/0/text",
     R"("Feynman check on [[Book notes: The Overstory]]: open questions: what the wrong scale of time is")"},
    {"olvek search \"Pretest on\" --limit 50", 0, "/hits/0/text",
     R"("Pretest on [[Book notes: The Overstory]]: 4 questions before reading. Still unclear: the scale of time")"},
    {"olvek search \"Review on\" --limit 50", 0, "/hits/0/text",
     R"("Review on [[Berlin plans]]: recalled: the budget. Missed: the deposit")"},

    {"olvek read \"Berlin plans\"", 0, "/linkedFrom/total", "5"},
    {"olvek read \"<page title>\"", 0, "/page/title", R"("Berlin plans")"},
    {"olvek read \"Berlin plans\" --backlinks 0", 0, "/linkedFrom/hits", "[]"},
    {"olvek read \"Berlin plans\" --cursor <next>", 0, "/blocks/0/text",
     R"("The Neukölln flat: cheapest, but far from work")",
     "olvek read \"Berlin plans\" --max-chars 200"},
    {"olvek read 3f9a1c2e", 0, "/focus", R"("3f9a1c2e")"},
    {"olvek read <ref>", 0, "/focus", R"("c41d9e07")"},
    {"olvek read 2026-10-14", 0, "/page/title", R"("2026-10-14")"},
    {"olvek read 2026-10-15", 0, "/page/journal", "true"},
    {"olvek read <today>", 0, "/blocks/0/task", R"("todo")"},
    {"olvek pages", 0, "/pages/0/title", R"("2026-12-03")"},
    {"olvek pages --journal", 0, "/total", "17"},
    {"olvek pages --journal --limit 7", 0, "/next", R"("c7")"},
    {"olvek links \"Berlin plans\"", 0, "/total", "5"},
    {"olvek links \"<page title>\"", 0, "/page/title", R"("Berlin plans")"},
    {"olvek links \"Berlin plans\" --unlinked", 0, "/hits/1/matched", R"("unlinked")"},
    {"olvek links todo", 0, "/hits/0/task", R"("todo")"},
    {"olvek links done", 0, "/hits/0/task", R"("done")"},
    {"olvek open \"Berlin plans\"", 0, "/window", R"("popout")"},
    {"olvek open \"<page title>\"", 0, "/opened/title", R"("Berlin plans")"},
    {"olvek open \"Berlin plans\" --main", 0, "/window", R"("main")"},
    {"olvek open 3f9a1c2e", 0, "/scrolled", "true"},
    {"olvek open <ref>", 0, "/scrolled", "true"},
    {"olvek open <ref> --main", 0, "/window", R"("main")"},

    {"olvek append \"todo call the landlord\"", 0, "/page/title", R"("2026-12-03")"},
    {"olvek append \"See [[Berlin plans]]\" --page \"Moving\"", 0, "/page/title", R"("Moving")"},
    {"olvek append \"Deposit is 2 months\" --under 3f9a1c2e", 0, "/page/title",
     R"("Berlin plans")"},
    {"olvek append \"Deposit is 2 months\" --under <ref>", 0, "/page/title", R"("Berlin plans")"},
    {"printf 'first line\\nsecond line' | olvek append - --page \"Moving\"", 0, "/added/text",
     R"("first line\nsecond line")"},
    {"olvek append - --page \"Moving\" <<'EOF'\nflowchart\n  Search --> Read\n  Read --> "
     "Answer\nEOF",
     0, "/added/text", R"("flowchart\n  Search --> Read\n  Read --> Answer")"},
    {"olvek append - --page \"Moving\" <<'EOF'\nRent is 30% of income\nDeposit: 2700 EUR\nEOF", 0,
     "/added/text", R"("Rent is 30% of income\nDeposit: 2700 EUR")"},
    {"olvek append 'It'\\''s 30% of $HOME'", 0, "/added/text", R"("It's 30% of $HOME")"},
    {"printf '%s\\n' 'first line' 'second line' | olvek append -", 0, "/added/text",
     R"("first line\nsecond line")"},
    {"olvek append \"Quiz on [[<page title>]]: <solid>/<total> solid. Missed: <short list>\"", 0,
     "/page/title", R"("2026-12-03")"},
    {"olvek append \"Why check on [[<page title>]]: unexplained: <claim 1>, <claim 2>\"", 0,
     "/page/title", R"("2026-12-03")"},
    {"olvek append \"Feynman check on [[<page title>]]: open questions: <gap 1>, <gap 2>\"", 0,
     "/page/title", R"("2026-12-03")"},
    {"olvek append \"Pretest on [[<page title>]]: <n> questions before reading. Still unclear: "
     "<short list>\"",
     0, "/page/title", R"("2026-12-03")"},
    {"olvek append \"Review on [[<page>]]: recalled: <items>. Missed: <items>\"", 0, "/page/title",
     R"("2026-12-03")"},
    {"olvek set c41d9e07 \"Deposit is 3 months\"", 0, "/block/text", R"("Deposit is 3 months")"},
    {"olvek set c41d9e07 \"Deposit is 3 months\" --if-updated 2026-10-15T10:02:41.375", 0,
     "/block/text", R"("Deposit is 3 months")"},
    {"olvek set <ref> \"<text>\" --if-updated <updatedAt>", 0, "/block/text", R"("<text>")"},
    {"printf 'line one\\nline two' | olvek set c41d9e07 -", 0, "/block/text",
     R"("line one\nline two")"},
    {"olvek delete c41d9e07", 0, "/keptUserBullets", R"(["00082775"])"},
    {"olvek delete <ref>", 0, "/deleted", R"(["c41d9e07", "d00d1e55"])"},
    {"olvek revert -n", 0, "/removed", R"(["d00d1e55"])"},
    {"olvek revert", 0, "/restored", R"(["c41d9e07"])"},
    {"olvek revert <ref>", 0, "/restored", R"(["c41d9e07"])"},
    {"olvek revert c41d9e07 d00d1e55", 0, "/removed", R"(["d00d1e55"])"},
    {"olvek revert --session s-mfx1a2b", 0, "/removed", R"(["4d46c1ee"])"},
    {"olvek revert --session <id>", 0, "/session", R"("s-mfx1a2b")"},

    {"olvek skill", 0, "", "\nname: olvek\n"},
    {"olvek skill install --dir ~/.claude/skills", 0, "/skills", R"(["olvek", "olvek-learning"])"},
    {"olvek skill install --dir ~/.claude/skills --force", 0, "/outcome", R"("written")"},
};

// What the sample gives for each placeholder; <next> comes from an earlier answer and
// <command> stands for every command.
std::map<std::string, std::string> sample_values() {
  // A placeholder that's missing from this map stays in the line as it is. That's why the row for
  // `olvek set <ref> "<text>"` expects the bullet's text to be "<text>" itself. Such a placeholder
  // has to be inside quotes, or the shell would take its "<" for a redirection.
  return {
      {"<ref>", "c41d9e07"},  // the agent's bullet that the latest session changed
      {"<updatedAt>", "2026-10-15T10:02:41.375"},  // its updatedAt
      {"<id>", "s-mfx1a2b"},                       // the session before the latest
      {"<today>", sample_notes().today},
      {"<page title>", "Berlin plans"},
      {"<page>", "Berlin plans"},
      {"<words>", "berlin"},
  };
}

// The line with each placeholder replaced by the sample's value, as a reader types it.
std::string filled(std::string line, const std::map<std::string, std::string>& values) {
  // Replaces each occurrence and goes on searching behind the inserted value, so a value that held
  // its own placeholder couldn't loop forever. The closing ">" is part of the key, which keeps
  // "<page>" from matching inside "<page title>". For example "olvek open <ref> --main" becomes
  // "olvek open c41d9e07 --main".
  for (const auto& [placeholder, value] : values)
    for (auto at = line.find(placeholder); at != std::string::npos;
         at = line.find(placeholder, at + value.size()))
      line.replace(at, placeholder.size(), value);
  return line;
}

// The line once for each command when it shows <command>, else the line itself.
std::vector<std::string> instances(const std::string& line) {
  constexpr std::string_view any = "<command>";
  // The position is found once and used on a fresh copy of the line per command, so it stays right
  // whatever the length of the command's name. Just the first "<command>" of a line is replaced.
  const auto at = line.find(any);
  if (at == std::string::npos) return {line};
  std::vector<std::string> each;
  // Each instance is a list of words with "olvek" first, so word 1 is the command's name. "olvek
  // <command> --help" turns into lines such as "olvek status --help".
  for (const Words& instance : examples::instances({"olvek", std::string(any)}))
    each.push_back(std::string(line).replace(at, any.size(), instance[1]));
  return each;
}

// Returns void because ASSERT_TRUE, used below, ends the function with a plain return.
void expect_truth(const Truth& truth, const support::Result& run) {
  // An EXPECT, so that a wrong exit code still lets the output be checked. Both streams are
  // printed, as the reason for a failure may be on either.
  EXPECT_EQ(run.exit_code, truth.exit_code) << run.out << run.err;
  if (truth.member.empty()) {
    // The text may be anywhere in stdout; stderr isn't searched.
    EXPECT_NE(run.out.find(truth.value), std::string::npos) << run.out;
    return;
  }
  // With exceptions turned off, output that isn't JSON gives a discarded value. It's no object, so
  // the assertion below reports it together with the output.
  const json out = json::parse(run.out, nullptr, false);
  const json::json_pointer member{std::string(truth.member)};
  // Has to stop the function here: `out` is const, and indexing a const json needs the element to
  // exist.
  ASSERT_TRUE(out.is_object() && out.contains(member)) << truth.member << " in " << run.out;
  // Compared as JSON values, so spaces and the order of an object's members don't matter, but the
  // type and the order of an array's elements do. 5 and "5" differ.
  EXPECT_EQ(out[member], json::parse(truth.value)) << run.out;
}

// Each instance of the line runs in /bin/sh against its own stand-in, on a fresh copy of the
// sample, with a home folder that holds ~/.claude/skills.
void check(const Truth& truth) {
  // A row for "olvek <command> --help" gives one round per command and is held to the same
  // expectation in each; other rows give one round.
  for (const std::string& instance : instances(std::string(truth.line))) {
    // Names the line with the command filled in, which the test's own name doesn't show.
    SCOPED_TRACE(instance);
    // Made anew in each round, so that what one line appends, deletes or reverts can't change the
    // answer to another.
    const StandIn standin({}, {}, sample_notes());
    // `olvek skill install` refuses a --dir folder that doesn't exist, so the one its examples
    // name has to be there first.
    std::filesystem::create_directories(standin.folder() / ".claude" / "skills");
    auto values = sample_values();
    if (!truth.earlier.empty()) {
      const support::Result earlier = in_shell(standin, filled(std::string(truth.earlier), values));
      const json answer = json::parse(earlier.out, nullptr, false);
      // Leaves `check` altogether, so the remaining instances of the row aren't run. Without a
      // cursor the line would reach the shell with "<next>" still in it.
      ASSERT_TRUE(answer.is_object() && answer.contains("next")) << truth.earlier << " has no next";
      // Converts the JSON string to std::string, without its quotes. The search for "moving to
      // Berlin" answers with "c10", so "--cursor <next>" becomes "--cursor c10".
      values["<next>"] = answer["next"];
    }
    // The filled line goes to the shell whole, so its quotes, pipes and here-documents work as
    // they would for a reader.
    expect_truth(truth, in_shell(standin, filled(instance, values)));
  }
}

// Every example line, with the texts that show it.
std::map<std::string, std::vector<std::string>> example_lines() {
  // Keyed by the line, so an example that several texts show is one entry and runs once, with each
  // of its sources listed.
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& found : {examples::help_examples(), examples::skill_examples()})
    for (const examples::Example& e : found) out[e.line].push_back(e.source);
  return out;
}

// Gives the first row with exactly this line, or null. A second row for the same line would
// therefore not be used. The pointer goes into the constant table and stays valid for the whole
// run.
const Truth* truth_of(std::string_view line) {
  for (const Truth& t : truths)
    if (t.line == line) return &t;
  return nullptr;
}

// Checks both directions: a new example without a row fails in the first loop, and a row left over
// after a text changed fails in the second. The tests per line can't see the second case, as they
// start from the examples.
TEST(Examples, EveryExampleHasARowAndEveryRowAnExample) {
  const auto lines = example_lines();
  for (const auto& [line, sources] : lines)
    EXPECT_TRUE(truth_of(line)) << "no row for the example " << line << " of "
                                << testing::PrintToString(sources);
  for (const Truth& t : truths)
    EXPECT_TRUE(lines.contains(std::string(t.line))) << "no text shows the example " << t.line;
}

// Called while the tests are being registered, before the first one runs. The lines come out of a
// map, so they're sorted, and a line's index shifts when a line that sorts before it is added or
// removed.
std::vector<std::string> lines_to_run() {
  std::vector<std::string> out;
  for (const auto& [line, sources] : example_lines()) out.push_back(line);
  return out;
}

// One test per line, so that the lines run side by side and each failure names its line.
class EveryExample : public testing::TestWithParam<std::string> {};

TEST_P(EveryExample, DoesWhatItsTextSays) {
  const Truth* truth = truth_of(GetParam());
  // Skips instead of failing, so that a missing row is reported by one test. It also keeps the
  // null pointer from being dereferenced below.
  if (!truth) GTEST_SKIP() << "no row for it: EveryExampleHasARowAndEveryRowAnExample fails";
  check(*truth);
}

// The test's name: its place in the list, then the line's letters and digits.
std::string name_of(const testing::TestParamInfo<std::string>& info) {
  // The index keeps the names unique, as gtest demands, even if two lines differ in punctuation
  // alone. It also means `name` is never empty when back() is called below.
  std::string name = std::to_string(info.index) + "_";
  for (const char c : info.param) {
    // Plain ranges don't depend on the locale and also work for the bytes of non-ASCII letters,
    // which can be negative as char. gtest takes letters, digits and underscores in these names; a
    // run of other characters becomes one "_". As item 3, "olvek open <ref>" gives
    // "3_olvek_open_ref_".
    const bool kept = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (kept)
      name += c;
    else if (name.back() != '_')
      name += '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Examples, EveryExample, testing::ValuesIn(lines_to_run()), name_of);

}  // namespace
}  // namespace standin_test

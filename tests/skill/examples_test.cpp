// Every olvek command line the skills show must be one the parser accepts.
#include "examples.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "args/command.hpp"
#include "args/parse.hpp"
#include "skill/bundle.hpp"

namespace {

using examples::code_texts;
using examples::instances;
using examples::shell_commands;
using examples::Words;

TEST(ShellCommands, SplitsLikeAShell) {
  struct Case {
    std::string_view text;
    std::vector<Words> commands;
  };
  const Case cases[] = {
      {R"(olvek search "moving to Berlin" --limit 20)",
       {{"olvek", "search", "moving to Berlin", "--limit", "20"}}},
      {R"(olvek set <ref> "say \"hi\" \\ now" --if-updated <updatedAt>)",
       {{"olvek", "set", "<ref>", "say \"hi\" \\ now", "--if-updated", "<updatedAt>"}}},
      {R"(printf 'a\nb "c"' | olvek append - --page "Moving")",
       {{"printf", "a\\nb \"c\""}, {"olvek", "append", "-", "--page", "Moving"}}},
      {R"(olvek status && olvek pages > out.json; olvek search it\'s)",
       {{"olvek", "status"}, {"olvek", "pages"}, {"olvek", "search", "it's"}}},
      {R"(olvek search ""  '')", {{"olvek", "search", "", ""}}},
      {"printf '%s\\n' 'a b' \"it's\" | olvek append -",
       {{"printf", "%s\\n", "a b", "it's"}, {"olvek", "append", "-"}}},
      // A here-document's body is input, whatever it holds; the line after it is a command.
      {"olvek append - --page \"Moving\" <<'EOF'\n30% `date` | olvek x\n> quote\nEOF\nolvek status",
       {{"olvek", "append", "-", "--page", "Moving"}, {"olvek", "status"}}},
      {"olvek set <ref> - <<END\nEOF\nEND", {{"olvek", "set", "<ref>", "-"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shell_commands(c.text), c.commands);
  }
}

TEST(CodeTexts, TakesFencedLinesAndCodeSpans) {
  const std::string_view markdown =
      "Run `olvek status` or ``olvek pages --journal``; not olvek read.\n"
      "```\n"
      "  olvek read <ref>\n"
      "```\n"
      "Unclosed `olvek links\n"
      "  ```\n"
      "  olvek append - <<'EOF'\n"
      "    indented\n"
      "  EOF\n"
      "  ```\n";
  EXPECT_EQ(code_texts(markdown),
            (std::vector<std::string>{"olvek status", "olvek pages --journal", "olvek read <ref>",
                                      "olvek append - <<'EOF'\n  indented\nEOF"}));
}

TEST(SkillExamples, EveryOlvekCommandLineParses) {
  std::size_t checked = 0;
  for (const skill::SkillFile& file : skill::bundle()) {
    for (const std::string& text : code_texts(file.text)) {
      for (const Words& command : shell_commands(text)) {
        if (command.empty() || command.front() != "olvek" || command.size() < 2) continue;
        for (const Words& instance : instances(command)) {
          SCOPED_TRACE(std::string(file.path) + ": " + text);
          const Words words(instance.begin() + 1, instance.end());
          const auto parsed = args::parse(words);
          EXPECT_TRUE(parsed) << parsed.error().message;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 0u);  // the extraction itself found the examples
}

// An agent learns the commands from the main skill, so each one the app answers is shown there
// as a command line (skill itself needn't be: `olvek skill` prints this text).
TEST(SkillExamples, MainSkillShowsEveryAppCommand) {
  const auto files = skill::bundle();
  const auto main_skill =
      std::ranges::find(files, std::string_view("olvek/SKILL.md"), &skill::SkillFile::path);
  ASSERT_NE(main_skill, files.end());
  std::set<std::string, std::less<>> shown;
  for (const std::string& text : code_texts(main_skill->text)) {
    for (const Words& command : shell_commands(text)) {
      if (command.size() >= 2 && command.front() == "olvek") shown.insert(command[1]);
    }
  }
  for (std::size_t i = 0; i < args::command_count; ++i) {
    const auto command = static_cast<args::Command>(i);
    if (command == args::Command::Skill) continue;
    EXPECT_TRUE(shown.contains(args::name(command))) << "olvek " << args::name(command);
  }
}

}  // namespace

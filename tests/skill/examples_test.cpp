// Every olvek command line the skills show must be one the parser accepts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "args/parse.hpp"
#include "skill/bundle.hpp"

namespace {

using Words = std::vector<std::string>;

// Splits shell text into the word lists of its simple commands, as a POSIX shell would for
// the quoting the skills use: single and double quotes, backslashes, and |, ;, & between
// commands. A redirection and its target are dropped; a <placeholder> is a word.
std::vector<Words> shell_commands(std::string_view text) {
  std::vector<Words> commands(1);
  std::string word;
  bool in_word = false;
  bool redirected = false;
  const auto end_word = [&] {
    if (in_word && !redirected) commands.back().push_back(word);
    word.clear();
    in_word = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') {
      const std::size_t close = text.find('\'', i + 1);
      word += text.substr(i + 1, close - i - 1);
      in_word = true;
      i = close == std::string_view::npos ? text.size() : close;
    } else if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size() &&
            std::string_view("\"\\$`").contains(text[i + 1]))
          ++i;
        word += text[i];
      }
      in_word = true;
    } else if (c == '\\' && i + 1 < text.size()) {
      word += text[++i];
      in_word = true;
    } else if (c == ' ' || c == '\t') {
      end_word();
    } else if (c == '|' || c == ';' || c == '&') {
      end_word();
      redirected = false;
      if (!commands.back().empty()) commands.emplace_back();
    } else if (const std::size_t close = text.find_first_of("> \t", i);
               c == '<' && close != std::string_view::npos && text[close] == '>') {
      // A placeholder such as <ref>, which the reader replaces: one word, not a redirection.
      word += text.substr(i, close + 1 - i);
      in_word = true;
      i = close;
    } else if (c == '>' || c == '<') {
      end_word();
      redirected = true;
    } else {
      word += c;
      in_word = true;
    }
  }
  end_word();
  if (commands.back().empty()) commands.pop_back();
  return commands;
}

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shell_commands(c.text), c.commands);
  }
}

// The shell text of a skill: every line of a fenced block, and every code span elsewhere.
std::vector<std::string> code_texts(std::string_view markdown) {
  std::vector<std::string> texts;
  bool fenced = false;
  while (!markdown.empty()) {
    std::string_view line = markdown.substr(0, markdown.find('\n'));
    markdown.remove_prefix(std::min(markdown.size(), line.size() + 1));
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
    if (line.starts_with("```")) {
      fenced = !fenced;
    } else if (fenced) {
      texts.emplace_back(line);
    } else {
      for (std::size_t open = line.find('`'); open != std::string_view::npos;) {
        const std::size_t ticks = line.find_first_not_of('`', open) - open;
        const std::string fence(ticks, '`');
        const std::size_t close = line.find(fence, open + ticks);
        if (close == std::string_view::npos) break;
        texts.emplace_back(line.substr(open + ticks, close - open - ticks));
        open = line.find('`', close + ticks);
      }
    }
  }
  return texts;
}

TEST(CodeTexts, TakesFencedLinesAndCodeSpans) {
  const std::string_view markdown =
      "Run `olvek status` or ``olvek pages --journal``; not olvek read.\n"
      "```\n"
      "  olvek read <ref>\n"
      "```\n"
      "Unclosed `olvek links\n";
  EXPECT_EQ(code_texts(markdown), (std::vector<std::string>{"olvek status", "olvek pages --journal",
                                                            "olvek read <ref>"}));
}

// A placeholder in the command's place, as in "olvek <command> --help", stands for each one.
std::vector<Words> instances(const Words& command) {
  const std::string& word = command.size() > 1 ? command[1] : std::string();
  if (!word.starts_with('<')) return {command};
  std::vector<Words> each;
  for (std::size_t i = 0; i < args::command_count; ++i) {
    Words instance = command;
    instance[1] = args::name(static_cast<args::Command>(i));
    each.push_back(std::move(instance));
  }
  return each;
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

}  // namespace

#include "examples.hpp"

#include <algorithm>

#include "args/command.hpp"
#include "args/help.hpp"
#include "skill/bundle.hpp"

namespace examples {
namespace {

// The example of one help line, or nothing.
std::string example_in(std::string_view line) {
  line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
  if (!line.starts_with("olvek ") && line.find("| olvek ") == std::string_view::npos) return {};
  return std::string(line.substr(0, line.find("  ")));
}

bool is_synopsis(std::string_view line) {
  return line.find('<') != std::string_view::npos || line.find('[') != std::string_view::npos;
}

void add_help_examples(std::string_view text, std::string_view source, bool opens_with_synopsis,
                       std::vector<Example>& into) {
  for (bool first = true; !text.empty(); first = false) {
    const std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(text.size(), line.size() + 1));
    if (first && opens_with_synopsis && is_synopsis(line)) continue;
    if (std::string example = example_in(line); !example.empty())
      into.push_back({std::move(example), std::string(source)});
  }
}

}  // namespace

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

std::vector<Example> help_examples() {
  std::vector<Example> out;
  add_help_examples(args::short_usage(), "the short usage", false, out);
  add_help_examples(args::general_help(), "the general help", false, out);
  for (std::size_t i = 0; i < args::command_count; ++i) {
    const auto command = static_cast<args::Command>(i);
    add_help_examples(args::command_help(command),
                      "the help of " + std::string(args::name(command)), true, out);
  }
  return out;
}

std::vector<Example> skill_examples() {
  std::vector<Example> out;
  for (const skill::SkillFile& file : skill::bundle()) {
    for (std::string& text : code_texts(file.text)) {
      const std::vector<Words> commands = shell_commands(text);
      if (std::any_of(commands.begin(), commands.end(), [](const Words& command) {
            return command.size() >= 2 && command.front() == "olvek";
          }))
        out.push_back({std::move(text), std::string(file.path)});
    }
  }
  return out;
}

}  // namespace examples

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

// The word that ends a here-document opened at `at` ("<<" or "<<-", then the word, quoted or
// not), and where the opening ends.
struct HereDocument {
  std::string end_word;
  std::size_t after = 0;
};

HereDocument here_document_at(std::string_view text, std::size_t at) {
  std::size_t i = at + 2;
  if (i < text.size() && text[i] == '-') ++i;
  while (i < text.size() && text[i] == ' ') ++i;
  HereDocument out;
  for (; i < text.size() && std::string_view(" \t\n;|&").find(text[i]) == std::string_view::npos;
       ++i)
    if (text[i] != '\'' && text[i] != '"' && text[i] != '\\') out.end_word += text[i];
  out.after = i;
  return out;
}

// Where the line after the body of a here-document ends: past its end-word line, or the
// end of the text.
std::size_t past_body(std::string_view text, std::size_t line_start, const std::string& end_word) {
  while (line_start < text.size()) {
    const std::size_t line_end = std::min(text.size(), text.find('\n', line_start));
    std::string_view line = text.substr(line_start, line_end - line_start);
    line.remove_prefix(std::min(line.size(), line.find_first_not_of('\t')));
    if (line == end_word) return line_end;
    line_start = line_end + 1;
  }
  return text.size();
}

}  // namespace

std::vector<Words> shell_commands(std::string_view text) {
  std::vector<Words> commands(1);
  std::string word;
  bool in_word = false;
  bool redirected = false;
  std::string pending_end_word;  // of a here-document whose body starts on the next line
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
    } else if (c == '|' || c == ';' || c == '&' || c == '\n') {
      end_word();
      redirected = false;
      if (!commands.back().empty()) commands.emplace_back();
      if (c == '\n' && !pending_end_word.empty()) {
        i = past_body(text, i + 1, pending_end_word);
        pending_end_word.clear();
      }
    } else if (c == '<' && text.substr(i).starts_with("<<")) {
      // The body is the command's input, not more commands.
      end_word();
      const HereDocument here = here_document_at(text, i);
      pending_end_word = here.end_word;
      i = here.after - 1;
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
  std::size_t fence_indent = 0;
  const auto next_line = [&] {
    const std::string_view line = markdown.substr(0, markdown.find('\n'));
    markdown.remove_prefix(std::min(markdown.size(), line.size() + 1));
    return line;
  };
  while (!markdown.empty()) {
    std::string_view line = next_line();
    const std::size_t indent = std::min(line.size(), line.find_first_not_of(' '));
    line.remove_prefix(indent);
    if (line.starts_with("```")) {
      fenced = !fenced;
      fence_indent = indent;
    } else if (fenced) {
      std::string text(line);
      // A here-document's lines are its command's input, kept as typed below the fence's
      // indentation.
      if (const std::size_t at = line.find("<<"); at != std::string_view::npos) {
        const std::string end_word = here_document_at(line, at).end_word;
        while (!markdown.empty()) {
          std::string_view body = next_line();
          body.remove_prefix(std::min({body.size(), fence_indent, body.find_first_not_of(' ')}));
          text += "\n" + std::string(body);
          if (body == end_word) break;
        }
      }
      texts.push_back(std::move(text));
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

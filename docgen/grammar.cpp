#include "docgen/grammar.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "args/command.hpp"
#include "args/flags.hpp"
#include "args/help.hpp"
#include "args/parse.hpp"
#include "env.hpp"
#include "resolve_socket.hpp"

namespace docgen {
namespace {

using Fails = std::unexpected<std::string>;

constexpr std::string_view commands_heading = "Commands:\n";
constexpr std::string_view operators_heading = "Query operators (search):\n";
constexpr std::string_view flags_heading = "Flags for every command:\n";
constexpr std::string_view examples_heading = "Examples:\n";

// The global flags, which the parser handles apart from the command table. Each is checked
// against the parser and the help's flags block below, so this list can't drift from either.
struct GlobalFlag {
  std::string_view name, short_name;
  Value value;
  std::vector<std::string> words;  // a command line that must parse with it
  bool with_dev_name = true;
};

const std::array<GlobalFlag, 6> global_table{{
    {"--json", "", Value::none, {"--json"}},
    {"--text", "", Value::none, {"--text"}},
    {"--dev", "", Value::none, {"--dev"}, false},
    {"--socket", "", Value::file, {"--socket", "x"}, false},
    {"--help", "-h", Value::none, {"-h"}},
    {"--version", "", Value::none, {"--version"}},
}};

// The general help from `heading` (at a line start) to its end.
std::expected<std::string_view, std::string> block_at(std::string_view help,
                                                      std::string_view heading) {
  std::size_t at = help.starts_with(heading) ? 0 : help.find("\n" + std::string(heading));
  if (at == std::string_view::npos) return Fails("the general help has no " + std::string(heading));
  if (at != 0) ++at;
  return help.substr(at);
}

std::vector<std::string> paragraphs(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    const std::size_t end = text.find("\n\n");
    out.emplace_back(text.substr(0, end == std::string_view::npos ? text.size() : end + 1));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
  }
  return out;
}

std::string without_first_line(std::string_view text) {
  return std::string(text.substr(std::min(text.size(), text.find('\n') + 1)));
}

// "N" or the text between < and > that follows the flag's first mention in the help.
std::expected<std::string, std::string> placeholder(std::string_view help, std::string_view flag) {
  const std::string mention = std::string(flag) + " ";
  for (std::size_t at = help.find(mention); at != std::string_view::npos;
       at = help.find(mention, at + 1)) {
    const std::string_view after = help.substr(at + mention.size());
    if (after.starts_with("N")) return "N";
    if (after.starts_with("<")) return std::string(after.substr(1, after.find('>') - 1));
  }
  return Fails("the help names no value for " + std::string(flag));
}

Value value_kind(const args::Flag& flag) {
  if (std::holds_alternative<bool args::Opts::*>(flag.field)) return Value::none;
  if (std::holds_alternative<std::optional<std::uint64_t> args::Opts::*>(flag.field))
    return Value::number;
  // The one value that names something on disk: skill install's destination.
  return flag.name == "dir" ? Value::folder : Value::text;
}

// The one-letter alias of a command flag, found by asking the parser's own flag lookup.
std::string short_name(const args::Flag& flag) {
  for (char c = 'a'; c <= 'z'; ++c) {
    const std::string word{'-', c};
    if (args::find_flag(word) == &flag) return word;
  }
  return {};
}

// One entry of the flags block: the flag words of its column, and the first line of what it
// says, less a parenthesis that goes on to the next line.
struct Entry {
  std::vector<std::string> words;
  std::string description;
};

std::vector<Entry> entries(std::string_view lines) {
  std::vector<Entry> out;
  while (!lines.empty()) {
    std::string_view line = lines.substr(0, lines.find('\n'));
    lines.remove_prefix(std::min(lines.size(), line.size() + 1));
    if (!line.starts_with("  -")) continue;
    const std::size_t gap = line.find("  ", 2);
    Entry entry;
    if (gap != std::string_view::npos) {
      std::string_view text = line.substr(line.find_first_not_of(' ', gap));
      const std::size_t open = text.rfind('(');
      if (open != std::string_view::npos && text.find(')', open) == std::string_view::npos)
        text = text.substr(0, text.find_last_not_of(' ', open - 1) + 1);
      entry.description = text;
    }
    const std::string_view column = line.substr(2, gap == std::string_view::npos ? gap : gap - 2);
    for (std::size_t at = 0; at < column.size();) {
      std::size_t end = column.find(' ', at);
      if (end == std::string_view::npos) end = column.size();
      std::string_view word = column.substr(at, end - at);
      if (word.ends_with(',')) word.remove_suffix(1);
      if (word.starts_with('-')) entry.words.emplace_back(word);
      at = end + 1;
    }
    out.push_back(std::move(entry));
  }
  return out;
}

// What the flags block says of `name`, or nothing when it doesn't list it.
std::optional<std::string> listed_description(std::string_view lines, std::string_view name) {
  for (const Entry& e : entries(lines)) {
    if (std::ranges::find(e.words, name) != e.words.end()) return e.description;
  }
  return std::nullopt;
}

bool known(std::string_view word, const Grammar& g) {
  if (word == "--") return true;  // the end of flags, nothing to complete
  const auto named = [&](const FlagDoc& f) { return f.name == word || f.short_name == word; };
  if (std::ranges::any_of(g.global_flags, named)) return true;
  return std::ranges::any_of(
      g.commands, [&](const CommandDoc& c) { return std::ranges::any_of(c.flags, named); });
}

// Every flag the flags block lists is one the generated files know: a new global flag can't
// be left out of them.
std::expected<void, std::string> all_listed(const Grammar& g) {
  for (const Entry& e : entries(g.help.flag_lines)) {
    for (const std::string& word : e.words) {
      if (!known(word, g)) return Fails("the flags block lists " + word + ", unknown here");
    }
  }
  return {};
}

// `doc` with the placeholder the help names for its value, when it takes one.
std::expected<FlagDoc, std::string> with_placeholder(FlagDoc doc, std::string_view help) {
  if (doc.value == Value::none) return doc;
  auto p = placeholder(help, doc.name);
  if (!p) return Fails(std::move(p).error());
  doc.placeholder = std::move(*p);
  return doc;
}

// A command flag the flags block lists takes its description from there, every other one from
// its row of the command table; never from both, so neither can go stale beside the other.
std::expected<std::string, std::string> command_flag_description(const args::Flag& flag,
                                                                 std::string_view long_name,
                                                                 std::string_view flag_lines) {
  std::optional<std::string> listed = listed_description(flag_lines, long_name);
  if (listed && !flag.completion.empty())
    return Fails(std::string(long_name) + " is described both in the help and in its row");
  if (listed) return *std::move(listed);
  if (flag.completion.empty()) return Fails(std::string(long_name) + " has no description");
  return std::string(flag.completion);
}

std::expected<FlagDoc, std::string> command_flag(std::string_view name, std::string_view help,
                                                 std::string_view flag_lines) {
  const std::string long_name = "--" + std::string(name);
  const args::Flag* flag = args::find_flag(long_name);
  if (flag == nullptr) return Fails("the parser doesn't know " + long_name);
  auto description = command_flag_description(*flag, long_name, flag_lines);
  if (!description) return Fails(std::move(description).error());
  return with_placeholder({long_name,
                           short_name(*flag),
                           value_kind(*flag),
                           {},
                           flag->minimum,
                           true,
                           std::move(*description)},
                          help);
}

// The summary after the usage column of the command's first line in the command list.
std::expected<std::string, std::string> summary(std::string_view commands, std::string_view name) {
  const std::string start = "\n  " + std::string(name);
  for (std::size_t at = commands.find(start); at != std::string_view::npos;
       at = commands.find(start, at + 1)) {
    std::string_view line = commands.substr(at + 3);
    line = line.substr(0, line.find('\n'));
    if (line.size() > name.size() && line[name.size()] != ' ') continue;
    const std::size_t gap = line.find("  ");
    if (gap == std::string_view::npos) break;
    return std::string(line.substr(line.find_first_not_of(' ', gap)));
  }
  return Fails("the command list has no line for " + std::string(name));
}

std::expected<CommandDoc, std::string> command(args::Command c, std::string_view general,
                                               std::string_view commands, std::string_view flags,
                                               std::string_view flag_lines) {
  CommandDoc doc;
  doc.name = args::name(c);
  auto line = summary(commands, doc.name);
  if (!line) return Fails(std::move(line).error());
  doc.summary = std::move(*line);
  const std::string help(args::command_help(c));
  const std::string tail = "\n" + std::string(flags);
  if (!help.ends_with(tail)) return Fails("the help of " + doc.name + " doesn't end in the flags");
  doc.text = help.substr(0, help.size() - tail.size());
  for (const std::string_view flag : args::accepted_flags(c)) {
    auto f = command_flag(flag, general, flag_lines);
    if (!f) return Fails(std::move(f).error());
    doc.flags.push_back(std::move(*f));
  }
  // skill's one word, which the parser knows as a literal: checked to parse like the flags.
  if (c == args::Command::Skill) {
    doc.words = {"install"};
    if (!args::parse(std::vector<std::string>{doc.name, doc.words.front()}))
      return Fails("the parser refuses skill install");
  }
  return doc;
}

std::expected<std::vector<FlagDoc>, std::string> global_flags(std::string_view flag_lines,
                                                              std::string_view general) {
  std::vector<FlagDoc> out;
  for (const GlobalFlag& g : global_table) {
    if (!args::parse(g.words)) return Fails("the parser refuses " + std::string(g.name));
    std::optional<std::string> description = listed_description(flag_lines, g.name);
    if (!description || description->empty())
      return Fails("the flags block doesn't describe " + std::string(g.name));
    auto doc = with_placeholder({std::string(g.name),
                                 std::string(g.short_name),
                                 g.value,
                                 {},
                                 0,
                                 g.with_dev_name,
                                 std::move(*description)},
                                general);
    if (!doc) return Fails(std::move(doc).error());
    out.push_back(std::move(*doc));
  }
  return out;
}

std::expected<HelpParts, std::string> help_parts(std::string_view general) {
  auto operators = block_at(general, operators_heading);
  auto flags = block_at(general, flags_heading);
  auto commands = block_at(general, commands_heading);
  if (!operators || !flags || !commands)
    return Fails(!operators ? operators.error() : !flags ? flags.error() : commands.error());
  if (!general.starts_with(examples_heading)) return Fails("the general help has no examples");

  HelpParts parts;
  const std::size_t commands_at = general.size() - commands->size();
  parts.examples =
      general.substr(examples_heading.size(), commands_at - 1 - examples_heading.size());
  parts.query_operators =
      without_first_line(operators->substr(0, operators->size() - flags->size() - 1));
  std::vector<std::string> paras = paragraphs(*flags);
  parts.flag_lines = without_first_line(paras.front());
  for (std::size_t i = 1; i < paras.size(); ++i) {
    if (paras[i].starts_with("Exit codes")) {
      parts.exit_heading = paras[i].substr(0, paras[i].find('\n'));
      parts.exit_codes = without_first_line(paras[i]);
    } else {
      parts.remarks.push_back(paras[i]);
    }
  }
  if (parts.exit_codes.empty()) return Fails("the flags block has no exit codes");
  return parts;
}

// The socket paths the tool uses, for a home folder written as $HOME.
std::expected<std::string, std::string> socket_path(bool dev) {
  const Env env = make_env("$HOME", nullptr, false, false);
  auto path = resolve_socket(args::GlobalFlags{std::nullopt, dev, args::Format::None}, env);
  if (!path) return Fails(path.error().message);
  return *path;
}

}  // namespace

std::expected<Grammar, std::string> grammar() {
  const std::string general(args::general_help());
  Grammar g;
  auto parts = help_parts(general);
  if (!parts) return Fails(std::move(parts).error());
  g.help = std::move(*parts);
  const std::string_view commands = *block_at(general, commands_heading);
  const std::string_view flags = *block_at(general, flags_heading);
  for (std::size_t i = 0; i < args::command_count; ++i) {
    auto c = command(static_cast<args::Command>(i), general, commands, flags, g.help.flag_lines);
    if (!c) return Fails(std::move(c).error());
    g.commands.push_back(std::move(*c));
  }
  auto globals = global_flags(g.help.flag_lines, general);
  if (!globals) return Fails(std::move(globals).error());
  g.global_flags = std::move(*globals);
  if (auto listed = all_listed(g); !listed) return Fails(std::move(listed).error());
  auto normal = socket_path(false);
  auto dev = socket_path(true);
  if (!normal || !dev) return Fails(!normal ? normal.error() : dev.error());
  g.default_socket = std::move(*normal);
  g.dev_socket = std::move(*dev);
  return g;
}

}  // namespace docgen

#include <string_view>

#include "docgen/completion.hpp"
#include "docgen/page_titles.hpp"

namespace docgen {
namespace {

// A zsh word in single quotes.
std::string quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A flag's description as _arguments reads it between brackets.
std::string bracketed(std::string_view text) {
  std::string out = "[";
  for (const char c : text) {
    if (c == ']' || c == '\\') out += '\\';
    out += c;
  }
  return out + "]";
}

// The _arguments words of a flag, one per name: exclusions, name, description, and the value's
// message and action.
std::vector<std::string> argument_words(const FlagDoc& f, std::string_view exclusions) {
  std::string value;
  if (f.value != Value::none) {
    const std::string action = f.value == Value::file     ? "_files"
                               : f.value == Value::folder ? "_files -/"
                               : f.value == Value::page   ? "_olvek_titles"
                                                          : " ";
    value = ":" + f.placeholder + ":" + action;
  }
  std::vector<std::string> out;
  for (const std::string& name : {f.short_name, f.name}) {
    if (name.empty()) continue;
    std::string excluded(exclusions);
    if (excluded.empty() && !f.short_name.empty())
      excluded = "(" + f.short_name + " " + f.name + ")";
    out.push_back(quoted(excluded + name + bracketed(f.description) + value));
  }
  return out;
}

// Help and version end the line; --socket and --dev each exclude the other.
std::string exclusions(const FlagDoc& f) {
  if (f.name == "--help" || f.name == "--version") return "(- *)";
  if (f.name == "--socket") return "(--dev)";
  if (f.name == "--dev") return "(--socket)";
  return {};
}

std::string positional(const CommandDoc& c) {
  if (!c.words.empty()) return " " + quoted("1:word:(" + spaced(c.words) + ")");
  if (!c.takes_arguments) return {};
  // The word after the command in its help's first line: <query>, <ref>, [<ref>...].
  const std::string first = c.text.substr(0, c.text.find('\n'));
  const std::size_t open = first.find('<');
  if (open == std::string::npos) return {};
  const std::string name = first.substr(open + 1, first.find('>', open) - open - 1);
  return " " + quoted("*:" + name + ":" + (c.names_a_page ? "_olvek_titles" : " "));
}

// _olvek_titles offers the titles of the app's pages, asking the program on the line: its
// newest pages, or, once the first word typed has three characters (what a search matches the
// start of a word with), the pages that search finds. The app has about 0.3 seconds to answer.
constexpr std::string_view titles_function = R"zsh(
(( $+functions[_olvek_titles] )) || _olvek_titles() {
  local typed=${(Q)PREFIX}
  local -a titles expl query
  query=(pages --json)
  (( ${#typed%% *} >= 3 )) && query=(search "@pages ${typed%% *}" --limit 50 --json)
  titles=(${(f)"$(sh -c '@BOUNDED@' sh 0.3 $olvek_program $query | LC_ALL=C awk '@AWK@')"})
  _wanted pages expl 'page title' compadd -a titles
}
)zsh";

}  // namespace

std::string zsh_completion(const Grammar& g) {
  std::string out = "#compdef olvek olvek-dev\n";
  out += "# zsh completion for olvek and olvek-dev.\n";
  out += "# Generated from olvek's command table by olvek-docs; don't edit.\n\n";
  out += "local curcontext=$curcontext state line\nlocal -a globals commands\n";
  out += "# The program as typed, which the page titles are asked of.\n";
  out += "local olvek_program=${(Q)words[1]}\n";
  out += with_title_scripts(titles_function, as_written) + "\n";
  out += "globals=(";
  std::string dev_refused;
  for (const FlagDoc& f : g.global_flags) {
    for (const std::string& word : argument_words(f, exclusions(f))) {
      if (f.with_dev_name) {
        out += "\n  " + word;
      } else {
        dev_refused += " " + word;
      }
    }
  }
  out += "\n)\n# olvek-dev picks the development app's socket itself and refuses these.\n";
  out += "[[ $service == olvek-dev ]] || globals+=(" + dev_refused + ")\n";
  out += "commands=(";
  for (const CommandDoc& c : g.commands) {
    out += "\n  " + quoted(c.name + ":" + c.summary);
  }
  out += "\n)\n\n";
  out += "_arguments -C -S $globals ': :->command' '*:: :->argument' && return\n";
  out += "case $state in\n  command) _describe -t commands 'olvek command' commands ;;\n";
  out += "  argument)\n    curcontext=${curcontext%:*:*}:olvek-$words[1]:\n";
  out += "    case $words[1] in\n";
  for (const CommandDoc& c : g.commands) {
    out += "      " + c.name + ") _arguments -S $globals";
    for (const FlagDoc& f : c.flags) {
      for (const std::string& word : argument_words(f, {})) out += " " + word;
    }
    out += positional(c) + " ;;\n";
  }
  out += "    esac ;;\nesac\n";
  return out;
}

}  // namespace docgen

#include <string_view>

#include "docgen/completion.hpp"
#include "docgen/page_titles.hpp"

namespace docgen {
namespace {

std::string quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

// __olvek_words prints the command and the words after it, leaving out flags and their
// values, so that a condition can ask which command is on the line.
constexpr std::string_view helpers =
    R"fish(function __olvek_words --description 'The command and its words on the line'
    set -l skip 0
    set -l ended 0
    for word in (commandline -opc)[2..-1]
        if test $skip = 1
            set skip 0
        else if test $ended = 1
            echo $word
        else
            switch $word
                case --
                    set ended 1
                case @VALUE_FLAGS@
                    set skip 1
                case '--*=*'
                case '-?*'
                case '*'
                    echo $word
            end
        end
    end
end

function __olvek_command_is --description 'Whether the command on the line is $argv[1]'
    set -l words (__olvek_words)
    test "$words[1]" = "$argv[1]"
end

# The titles of the app's pages, asking the program on the line: its newest pages, or, once the
# first word typed has three characters (what a search matches the start of a word with), the
# pages that search finds. The app has about 0.3 seconds to answer.
function __olvek_titles --description 'The titles of the app\'s pages, found by what is typed'
    set -l typed (commandline -ct | string replace -ra '^[\'"]|\\\\' '')
    set -l first (string split ' ' -- "$typed")[1]
    set -l query pages --json
    test (string length -- "$first") -ge 3; and set query search "@pages $first" --limit 50 --json
    sh -c @BOUNDED@ sh 0.3 (commandline -opc)[1] $query | env LC_ALL=C awk @AWK@
end

)fish";

std::string flag_line(std::string_view program, const FlagDoc& f, std::string_view condition) {
  std::string out = "complete -c " + std::string(program);
  if (!condition.empty()) out += " -n " + quoted(condition);
  if (!f.short_name.empty()) out += " -s " + f.short_name.substr(1);
  out += " -l " + f.name.substr(2);
  if (f.value == Value::file) out += " -r -F";
  if (f.value == Value::folder)
    out += " -r -f -a '(__fish_complete_directories (commandline -ct))'";
  if (f.value == Value::text || f.value == Value::number) out += " -r -f";
  if (f.value == Value::page) out += " -r -f -a '(__olvek_titles)'";
  return out + " -d " + quoted(f.description) + "\n";
}

std::string program_lines(const Grammar& g, std::string_view program, bool dev) {
  const std::string c = "complete -c " + std::string(program);
  std::string out = "# " + std::string(program) + "\n" + c + " -f\n";
  for (const FlagDoc& f : g.global_flags) {
    if (!dev || f.with_dev_name) out += flag_line(program, f, {});
  }
  for (const CommandDoc& command : g.commands) {
    out += c + " -n 'test -z \"$(__olvek_words)\"' -a " + command.name + " -d " +
           quoted(command.summary) + "\n";
  }
  for (const CommandDoc& command : g.commands) {
    const std::string is = "__olvek_command_is " + command.name;
    for (const FlagDoc& f : command.flags) out += flag_line(program, f, is);
    if (command.names_a_page) out += c + " -n " + quoted(is) + " -a '(__olvek_titles)'\n";
    for (const std::string& word : command.words) {
      out +=
          c + " -n " + quoted(is + "; and test (count (__olvek_words)) = 1") + " -a " + word + "\n";
    }
  }
  return out;
}

}  // namespace

std::string fish_completion(const Grammar& g) {
  std::string out = "# fish completion for olvek and olvek-dev.\n";
  out += "# Generated from olvek's command table by olvek-docs; don't edit.\n\n";
  std::string names;
  for (const FlagDoc* f : value_flags(g)) names += (names.empty() ? "" : " ") + f->name;
  out += with_title_scripts(replaced(std::string(helpers), "@VALUE_FLAGS@", names), quoted);
  out += program_lines(g, program_name, false);
  out += "\n" + program_lines(g, dev_program_name, true);
  return out;
}

}  // namespace docgen

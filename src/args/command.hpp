#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace args {

// The commands, in the order the command list shows them.
enum class Command {
  Status,
  Search,
  Read,
  Pages,
  Links,
  Context,
  Open,
  Append,
  Set,
  Delete,
  Revert,
  Skill,
};

// Skill stays last: a command added before it grows the count, so the checks of the row table
// find its missing row; one added after it is a case the renderer's switch lacks, which fails
// the build.
inline constexpr std::size_t command_count = static_cast<std::size_t>(Command::Skill) + 1;

// What a command takes after its name.
enum class Positionals {
  none,          // nothing
  words,         // one or more words, joined with spaces
  ref_and_text,  // a ref, then the words of a text
  refs,          // any number of refs
  skill_word,    // nothing, or the one word "install"
};

// Everything the parser, the request builder, the help and the manual page know of a command.
struct CommandRow {
  Command command = Command::Status;
  std::string_view name = {};                    // its word on the command line and request method
  std::span<const std::string_view> flags = {};  // canonical names of the command flags it accepts
  Positionals positionals = Positionals::none;
  std::string_view needs = {};       // "a query": the words missing when none are given
  std::string_view params_key = {};  // where its words, its ref or its refs go in the params
  std::string_view text_key = {};    // where a text after a ref goes in the params
  bool dash_reads_stdin = false;     // a text of exactly "-" stands for what stdin holds
  bool names_a_page = false;         // its words are a page's title or ref: shells offer titles
  std::string_view summary = {};     // its line in the command list
  std::string_view help = {};        // its own help text, without the flags block
};

// Whether the command takes words of the user's own after its name: a query, refs, a text.
constexpr bool takes_own_words(const CommandRow& row) {
  return row.positionals != Positionals::none && row.positionals != Positionals::skill_word;
}

// The command's row.
const CommandRow& row(Command command);

// The command whose name is exactly `word` (case-sensitive), or none.
std::optional<Command> from_name(std::string_view word);

// The command's name: its word on the command line and its request method.
std::string_view name(Command command);

// The canonical names of the command flags `command` accepts.
std::span<const std::string_view> accepted_flags(Command command);

// Every command name in table order, joined with ", ".
std::string command_list();

}  // namespace args

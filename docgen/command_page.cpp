#include "docgen/command_page.hpp"

#include <algorithm>
#include <cctype>

#include "docgen/help_layout.hpp"
#include "docgen/mdoc.hpp"
#include "docgen/roff.hpp"

namespace docgen {
namespace {

// The name the command's page goes by: the program's name and the command's, joined.
std::string page_name(const CommandDoc& command) {
  return std::string(program_name) + "-" + command.name;
}

std::string page_title(const CommandDoc& command) {
  std::string title = page_name(command);
  std::ranges::transform(title, title.begin(), [](unsigned char c) { return std::toupper(c); });
  return title;
}

// mdoc's one-line description carries no full stop of its own.
std::string name_section(const CommandDoc& command) {
  std::string summary = command.summary;
  if (summary.ends_with('.')) summary.pop_back();
  return ".Sh NAME\n.Nm " + page_name(command) + "\n.Nd " + roff_text(summary) + "\n";
}

// Whether the flags block of the help lists `flag` among the flags of every command (--ids).
bool in_every_command_flags(const Grammar& grammar, const FlagDoc& flag) {
  const std::string column = "\n  " + flag.name + " ";
  return ("\n" + grammar.help.flag_lines).find(column) != std::string::npos;
}

// The command's flags of its own, each with its description; those of every command follow.
std::string command_flags(const Grammar& grammar, const CommandDoc& command) {
  std::string out;
  for (const FlagDoc& flag : command.flags) {
    if (in_every_command_flags(grammar, flag)) continue;
    std::string description = flag.description;
    if (flag.value == Value::number)
      description += ", a whole number of at least " + std::to_string(flag.minimum);
    out += ".It " + flag_macros(flag) + "\n" + roff_fill(description);
  }
  if (out.empty()) return "";
  return "Flags of\n.Cm " + command.name + " :\n.Bl -tag -width Ds\n" + out + ".El\n.Pp\n";
}

// The command's own example lines; else the general help's that run it; else its synopsis,
// whose lines then are whole commands (skill's).
std::string examples(const Grammar& grammar, const CommandDoc& command, const HelpLayout& layout) {
  if (!layout.examples.empty()) return layout.examples;
  const std::string general = examples_of(grammar.help.examples, command.name);
  return general.empty() ? layout.synopsis : general;
}

}  // namespace

std::string command_page_name(const CommandDoc& command) { return page_name(command) + ".1"; }

std::string command_page(const Grammar& grammar, const CommandDoc& command, std::string_view date) {
  const HelpLayout layout = help_layout(command.text);
  std::string out = page_start(page_title(command), date) + name_section(command);
  out += ".Sh SYNOPSIS\n" + roff_literal(layout.synopsis);
  out += ".Sh DESCRIPTION\n" + help_blocks(layout.blocks);
  out += ".Sh OPTIONS\n" + command_flags(grammar, command) + every_command_flags(grammar);
  out += exit_status(grammar);
  out += ".Sh EXAMPLES\n" + roff_literal(examples(grammar, command, layout));
  out += ".Sh SEE ALSO\n.Xr " + std::string(program_name) + " 1\n";
  return out;
}

}  // namespace docgen

/*
 * Turns dates, flags and help blocks into mdoc source for the manual pages. Flags reach it in two
 * forms: FlagDoc records, which flag_macros handles, and the help's typed flag lines, which
 * flag_list and column_macros take apart by their spacing. Everything returned ends with a line
 * feed except what flag_macros gives, which the caller places inside a line of its own.
 */
#include "docgen/mdoc.hpp"

#include <algorithm>
#include <array>

#include "docgen/roff.hpp"

namespace docgen {
namespace {

// "December 8, 2026" from "2026-12-08", the form mdoc expects.
std::string mdoc_date(std::string_view date) {
  static constexpr std::array<std::string_view, 12> months{
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  // The fields are cut at fixed places, so the date must have the form YYYY-MM-DD. For
  // "2026-12-08" month is 12 and picks index 11, and stoi drops the zero of "08". Letters in place
  // of digits make stoi throw, and months.at throws for a month outside 1 to 12.
  const int month = std::stoi(std::string(date.substr(5, 2)));
  const int day = std::stoi(std::string(date.substr(8, 2)));
  return std::string(months.at(static_cast<std::size_t>(month - 1))) + " " + std::to_string(day) +
         ", " + std::string(date.substr(0, 4));
}

// A flag column of the help ("--json / --text", "-h, --help", "--socket <path>") in mdoc.
std::string column_macros(std::string_view column) {
  // Worked through word by word, "-h, --help" gives "Fl h , Fl -help", "--socket <path>" gives "Fl
  // -socket Ar path", and "--json / --text" gives "Fl -json No / Fl -text".
  std::string out;
  while (!column.empty()) {
    const std::size_t end = column.find(' ');
    std::string_view word = column.substr(0, end);
    column.remove_prefix(end == std::string_view::npos ? column.size() : end + 1);
    const bool comma = word.ends_with(',');
    // The comma is taken off and written back as a word of its own, because mdoc treats it as
    // punctuation only when it stands alone.
    if (comma) word.remove_suffix(1);
    if (!out.empty()) out += ' ';
    if (word.starts_with('-')) {
      out += "Fl " + std::string(word.substr(1));
    } else if (word.starts_with('<') && word.ends_with('>')) {
      out += "Ar " + roff_argument(word.substr(1, word.size() - 2));
    } else {
      // No ends the reach of the macro before it; otherwise a word such as "/" would be read as
      // one more argument of Fl and printed with a dash.
      out += "No " + roff_argument(word);
    }
    if (comma) out += " ,";
  }
  return out;
}

// The flags block's entries as a tag list: each flag column with its description.
std::string flag_list(std::string_view lines) {
  std::string out = ".Bl -tag -width Ds\n";
  std::string description;
  // An entry's description may run over several lines, so it is collected and written only when
  // the next entry starts or the lines run out.
  const auto flush = [&] {
    if (!description.empty()) out += roff_fill(description);
    description.clear();
  };
  while (!lines.empty()) {
    const std::string_view line = lines.substr(0, lines.find('\n'));
    lines.remove_prefix(std::min(lines.size(), line.size() + 1));
    if (line.starts_with("  -")) {
      flush();
      // The search starts after the two-space indent, and the next double space ends the flag
      // column. When there is none, substr takes the rest of the line as the column, and the
      // description comes wholly from the lines below.
      const std::size_t gap = line.find("  ", 2);
      out += ".It " + column_macros(line.substr(2, gap - 2)) + "\n";
      if (gap != std::string_view::npos)
        description = line.substr(line.find_first_not_of(' ', gap));
    } else {
      // The continuation's own indent does no harm, as roff_fill squeezes runs of spaces.
      description += " " + std::string(line);
    }
  }
  flush();
  return out + ".El\n";
}

}  // namespace

std::string page_start(std::string_view title, std::string_view date) {
  std::string out = ".\\\" Generated from olvek's help texts and command table by olvek-docs.\n";
  out += ".\\\" Don't edit: change the command rows and help texts in src/args/.\n";
  return out + ".Dd " + mdoc_date(date) + "\n.Dt " + std::string(title) + " 1\n.Os\n";
}

std::string flag_macros(const FlagDoc& flag) {
  std::string out;
  // One dash is dropped because Fl prints one: "-n" becomes "Fl n" and "--limit" becomes "Fl
  // -limit". The name must not be empty, or substr would throw.
  if (!flag.short_name.empty()) out += "Fl " + flag.short_name.substr(1) + " , ";
  out += "Fl " + flag.name.substr(1);
  if (!flag.placeholder.empty()) out += " Ar " + roff_argument(flag.placeholder);
  return out;
}

std::string every_command_flags(const Grammar& grammar) {
  return "Flags for every command:\n" + flag_list(grammar.help.flag_lines);
}

std::string help_blocks(const std::vector<HelpBlock>& blocks) {
  std::string out;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // .Pp goes between blocks only, so a caller that needs a break before the first writes it
    // itself.
    if (i > 0) out += ".Pp\n";
    const HelpBlock& block = blocks[i];
    if (!block.heading.empty()) out += roff_fill(block.heading);
    out += block.literal ? roff_literal(block.text) : roff_fill(block.text);
  }
  return out;
}

std::string exit_status(const Grammar& grammar) {
  return ".Sh EXIT STATUS\n" + roff_fill(grammar.help.exit_heading) +
         roff_literal(grammar.help.exit_codes);
}

}  // namespace docgen

/*
 * Writes the main manual page as one mdoc string, section by section, mixing fixed sentences with
 * text from the Grammar. man_page joins the sections in order; help text passes through
 * help_layout and the roff helpers, which escape it, while fixed macro lines are appended raw. A
 * macro counts only at the start of a line, so each piece must end with a line feed before the
 * next begins.
 */
#include "docgen/man_page.hpp"

#include <algorithm>
#include <vector>

#include "docgen/help_layout.hpp"
#include "docgen/mdoc.hpp"
#include "docgen/roff.hpp"

namespace docgen {
namespace {

// "search, pages and links"
std::string names_list(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last name is joined with "and", the ones before it with commas: one name stands alone,
    // two give "a and b", three "a, b and c".
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

// Each command flag once, in the order the commands first name it, with the commands taking it.
std::string command_options(const Grammar& g) {
  // The pointers lead into the flag vectors of g, which stays unchanged throughout this function,
  // so they remain valid.
  std::vector<const FlagDoc*> flags;
  for (const CommandDoc& c : g.commands) {
    for (const FlagDoc& f : c.flags) {
      // Flags are told apart by name alone. When several commands take the same one, the first
      // command's FlagDoc supplies the short name, placeholder and minimum printed below.
      if (std::ranges::none_of(flags, [&](const FlagDoc* seen) { return seen->name == f.name; }))
        flags.push_back(&f);
    }
  }
  std::string out = ".Bl -tag -width Ds\n";
  for (const FlagDoc* f : flags) {
    std::vector<std::string> takers;
    for (const CommandDoc& c : g.commands) {
      if (std::ranges::any_of(c.flags, [&](const FlagDoc& x) { return x.name == f->name; }))
        takers.push_back(c.name);
    }
    out += ".It " + flag_macros(*f) + "\n";
    // roff_fill ends its output with a line feed, so the sentence on the least value can follow
    // directly on its own source line.
    out += roff_fill("With " + names_list(takers) + ".");
    if (f->value == Value::number)
      out += "A whole number of at least " + std::to_string(f->minimum) + ".\n";
  }
  return out + ".El\n";
}

std::string header(std::string_view date) {
  std::string out = page_start("OLVEK", date);
  // mdoc remembers the name given to the page's first .Nm and prints it wherever .Nm stands
  // without one, as at the start of the description. The program name must therefore come before
  // the development name.
  out += ".Sh NAME\n.Nm " + std::string(program_name) + " ,\n.Nm " + dev_program_name + "\n";
  out += ".Nd search, read and add to the notes of the running Olvek app\n";
  out += ".Sh SYNOPSIS\n";
  for (const char* name : {program_name, dev_program_name}) {
    out += ".Nm " + std::string(name) + "\n.Op Ar flags\n.Ar command\n.Op Ar args\n";
  }
  // .Fl prints one dash itself, so "h" shows as -h and "-help" as --help.
  out += ".Nm " + std::string(program_name) + "\n.Op Ar command\n.Fl h | -help\n";
  out += ".Nm " + std::string(program_name) + "\n.Fl -version\n";
  return out;
}

std::string description(const Grammar& g) {
  std::string out = ".Sh DESCRIPTION\n.Nm\n";
  out += roff_fill(
      "is the command-line tool of Olvek, a desktop outliner of pages of nested bullets. "
      "It connects to the socket of the running app, sends one request, and prints the app's "
      "result. It never opens the notes itself and never launches the app.");
  out += "Started as\n.Nm " + std::string(dev_program_name) + " ,\n";
  out += "it talks to a development build of the app, as if\n.Fl -dev\nwere its first argument.\n";
  // Each remark gets its own .Pp, since roff_fill joins words across line feeds and would leave no
  // visible break between them.
  for (const std::string& remark : g.help.remarks) out += ".Pp\n" + roff_fill(remark);
  out += ".Ss Query operators\n" + help_blocks(help_blocks_of(g.help.query_operators));
  return out;
}

std::string commands(const Grammar& g) {
  std::string out = ".Sh COMMANDS\n";
  for (const CommandDoc& c : g.commands) {
    // The command's help text is split again here, so its layout decides the page: the synopsis
    // and examples stay literal, and only prose paragraphs are refilled.
    const HelpLayout layout = help_layout(c.text);
    out += ".Ss " + c.name + "\n" + roff_fill(c.summary) + roff_literal(layout.synopsis);
    // Without this test a command that has no examples would get an empty literal display.
    if (!layout.examples.empty()) out += roff_literal(layout.examples);
    out += ".Pp\n" + help_blocks(layout.blocks);
  }
  return out;
}

std::string environment_and_files(const Grammar& g) {
  std::string out = ".Sh ENVIRONMENT\n.Bl -tag -width OLVEK_SOCKET\n";
  out += ".It Ev HOME\nThe home folder.\n";
  out += "The app's sockets lie below it (see\n.Sx FILES ) ,\nand\n.Cm skill install\nwithout\n";
  out += ".Fl -dir\nlooks there for the skills folders of agent tools.\n";
  out += ".It Ev OLVEK_SOCKET\nThe socket to talk to when neither\n.Fl -socket\nnor\n.Fl -dev\n";
  out += "is given.\n.El\n";
  out += ".Sh FILES\n.Bl -tag -width Ds\n";
  // roff_argument puts quotes round a path that holds a space; without them mdoc would read it as
  // several arguments. $HOME is printed as it stands.
  out += ".It Pa " + roff_argument(g.default_socket) + "\nThe socket of the app.\n";
  out += ".It Pa " + roff_argument(g.dev_socket) + "\n";
  out += "The socket of a development build of the app, with\n.Fl -dev\nand as\n.Nm " +
         std::string(dev_program_name) + " .\n.El\n";
  return out;
}

}  // namespace

std::string man_page(const Grammar& g, std::string_view date) {
  // header() comes first because it sets the date, title and name that the later macros rely on.
  std::string out = header(date) + description(g) + commands(g);
  out += ".Sh OPTIONS\n" + every_command_flags(g);
  out += ".Pp\nCommand flags, each given at most once:\n" + command_options(g);
  out += environment_and_files(g);
  out += exit_status(g);
  out += ".Sh EXAMPLES\n" + roff_literal(g.help.examples);
  out += ".Sh SEE ALSO\n";
  out += ".Nm " + std::string(program_name) + " Fl -help\nand\n";
  out +=
      ".Nm " + std::string(program_name) + " Ar command Fl -help\nprint the texts of this page.\n";
  out += ".Nm " + std::string(program_name) + " Cm skill\nprints the instructions for AI agents.\n";
  return out;
}

// The .so path is relative to the top of the manual tree, so the page works when olvek.1 is
// installed in that tree's man1 folder under this very name.
std::string dev_page() { return ".so man1/" + std::string(program_name) + ".1\n"; }

}  // namespace docgen

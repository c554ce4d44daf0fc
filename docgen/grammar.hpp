#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "args/flags.hpp"

namespace docgen {

// What a flag takes after it, which is also what a shell can offer there.
using Value = args::ValueKind;

struct FlagDoc {
  std::string name;        // "--limit"
  std::string short_name;  // "-n", or empty
  Value value = Value::none;
  std::string placeholder;    // "N", "title-or-ref", "skills folder"; empty for a switch
  std::uint64_t minimum = 0;  // a number's least value
  bool with_dev_name = true;  // olvek-dev refuses the flags that pick the socket
  std::string description;    // one line beside it in the zsh and fish completion lists
};

struct CommandDoc {
  std::string name;
  std::string summary;             // its line in the general help's command list
  std::string text;                // its own help text, without the flags block
  std::vector<FlagDoc> flags;      // the command flags it accepts, in table order
  std::vector<std::string> words;  // the fixed words it takes: skill's "install"
  bool takes_arguments = false;    // words of the user's own: a query, refs, a text
  bool names_a_page = false;       // those words are a page's title or ref
};

// The help texts split into the parts a manual page shows apart.
struct HelpSections {
  std::string examples;              // the example lines, without their heading
  std::string query_operators;       // the query operators and the paragraph on refs
  std::string flag_lines;            // the lines of "Flags for every command:", without the heading
  std::string exit_codes;            // the exit-code table, without its heading line
  std::string exit_heading;          // that heading line
  std::vector<std::string> remarks;  // the flags block's other paragraphs
};

struct Grammar {
  std::vector<CommandDoc> commands;   // in table order
  std::vector<FlagDoc> global_flags;  // accepted with every command and with none
  HelpSections help;
  std::string default_socket;  // with $HOME standing for the home folder
  std::string dev_socket;
};

// The names the program answers to: the second talks to the development app.
inline constexpr const char* program_name = "olvek";
inline constexpr const char* dev_program_name = "olvek-dev";

// Everything the generated files say, taken from the tool's command and flag rows, help texts
// and socket rules. Fails with a message when a command's flag has no row, or the socket rules
// give no path.
std::expected<Grammar, std::string> grammar();

}  // namespace docgen

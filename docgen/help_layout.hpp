#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace docgen {

// A paragraph of a help text, as its layout shows it: prose, which a page may fill to its
// width, or lines laid out by hand (a table, command lines), which it shows as they are.
struct HelpBlock {
  bool literal = false;
  std::string heading;  // a literal block's line ending in ":" above it ("Query operators:")
  std::string text;
};

// A command's help text in the parts its manual page shows apart: the command lines at its top,
// its indented example lines, and the paragraphs that follow, in order.
struct HelpLayout {
  std::string synopsis;
  std::string examples;
  std::vector<HelpBlock> blocks;
};

// The paragraphs of `text`, separated by an empty line: one whose every line is indented is
// literal, one whose first line ends in ":" and whose others are indented is literal under that
// heading, and any other is prose.
std::vector<HelpBlock> help_blocks_of(std::string_view text);

// The first paragraph is the synopsis, the first whose every line is indented the examples,
// and the others are blocks as help_blocks_of reads them.
HelpLayout help_layout(std::string_view text);

// The lines of `examples` (a help's example block) that run `command`, each ending in a line feed.
std::string examples_of(std::string_view examples, std::string_view command);

}  // namespace docgen

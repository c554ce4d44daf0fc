/*
 * Cuts help text into paragraphs and sorts them by their indentation alone, so that the page
 * writers know what to refill and what to show as typed. help_blocks_of and help_layout share the
 * same two steps, paragraphs() and then block(), but help_layout first takes out the synopsis and
 * the examples.
 */
#include "docgen/help_layout.hpp"

#include <algorithm>
#include <ranges>

namespace docgen {
namespace {

// The lines of `text`, without their line feeds.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  for (const auto line : std::views::split(text, '\n')) out.emplace_back(line.begin(), line.end());
  // A final line feed makes the split yield one more, empty piece: "a\nb\n" gives "a", "b" and "",
  // and the last is dropped.
  if (text.ends_with('\n')) out.pop_back();
  return out;
}

// The paragraphs of `text`, each line with its line feed.
std::vector<std::string> paragraphs(std::string_view text) {
  // Starting with one empty paragraph keeps out.back() valid. A new one opens only after a filled
  // one, so several blank lines in a row separate paragraphs just as one does.
  std::vector<std::string> out(1);
  for (const std::string_view line : lines_of(text)) {
    if (!line.empty()) {
      out.back() += std::string(line) + "\n";
    } else if (!out.back().empty()) {
      out.emplace_back();
    }
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

// Two spaces are the least indent that counts. Empty text passes too, as all_of holds for no
// lines, which is why block() tests rest for being empty.
bool indented(std::string_view text) {
  return std::ranges::all_of(lines_of(text),
                             [](std::string_view line) { return line.starts_with("  "); });
}

HelpBlock block(const std::string& paragraph) {
  if (indented(paragraph)) return {true, "", paragraph};
  const std::size_t first_end = paragraph.find('\n');
  const std::string first = paragraph.substr(0, first_end);
  // paragraphs() ends each line with a line feed, so first_end is always found; for a one-line
  // paragraph rest is empty.
  const std::string rest = paragraph.substr(first_end + 1);
  if (first.ends_with(':') && !rest.empty() && indented(rest)) return {true, first, rest};
  return {false, "", paragraph};
}

}  // namespace

std::vector<HelpBlock> help_blocks_of(std::string_view text) {
  std::vector<HelpBlock> out;
  for (const std::string& paragraph : paragraphs(text)) out.push_back(block(paragraph));
  return out;
}

HelpLayout help_layout(std::string_view text) {
  HelpLayout layout;
  const std::vector<std::string> parts = paragraphs(text);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Position decides before indentation: the first paragraph is the synopsis even when its lines
    // are indented.
    if (i == 0) {
      layout.synopsis = parts[i];
    } else if (layout.examples.empty() && indented(parts[i])) {
      layout.examples = parts[i];
    } else {
      layout.blocks.push_back(block(parts[i]));
    }
  }
  return layout;
}

std::string examples_of(std::string_view examples, std::string_view command) {
  const std::string runs = "  olvek " + std::string(command);
  std::string out;
  for (const std::string_view line : lines_of(examples)) {
    // The name must end where the match ends, so asking for "page" doesn't pick up a line that
    // runs "olvek pages".
    if (line.starts_with(runs) && (line.size() == runs.size() || line[runs.size()] == ' '))
      out += std::string(line) + "\n";
  }
  return out;
}

}  // namespace docgen

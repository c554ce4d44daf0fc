#include "docgen/roff.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace docgen {
namespace {

// The characters roff would otherwise read as something else, and how each is written.
constexpr std::array<std::pair<char, std::string_view>, 5> escapes{{
    {'\\', "\\e"},
    {'-', "\\-"},  // a hyphen in roff, which would break a flag copied from the page
    {'`', "\\(ga"},
    {'\'', "\\(aq"},
    {'"', "\\(dq"},
}};

}  // namespace

std::string roff_text(std::string_view text) {
  std::string out;
  bool line_start = true;
  for (const char c : text) {
    if (line_start && c == '.') out += "\\&";
    const auto* escape = std::ranges::find(escapes, c, &std::pair<char, std::string_view>::first);
    if (escape != escapes.end()) {
      out += escape->second;
    } else {
      out += c;
    }
    line_start = c == '\n';
  }
  return out;
}

std::string roff_argument(std::string_view text) {
  const std::string escaped = roff_text(text);
  return escaped.find(' ') == std::string::npos ? escaped : "\"" + escaped + "\"";
}

std::string roff_fill(std::string_view paragraph) {
  std::string out;
  std::size_t at = 0;
  while (at < paragraph.size()) {
    const std::size_t start = paragraph.find_first_not_of(" \n", at);
    if (start == std::string_view::npos) break;
    std::size_t end = paragraph.find_first_of(" \n", start);
    if (end == std::string_view::npos) end = paragraph.size();
    const std::string_view word = paragraph.substr(start, end - start);
    const std::string escaped = roff_text(word);
    // Short source lines, as mandoc's style check asks.
    const std::size_t line =
        out.size() - (out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
    if (line > 0 && line + 1 + escaped.size() > 72) out += '\n';
    if (!out.empty() && out.back() != '\n') out += ' ';
    out += escaped;
    // A sentence ends the line, so that roff spaces it as a sentence.
    if (word.ends_with('.') || word.ends_with('?') || word.ends_with('!')) out += '\n';
    at = end;
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

std::string roff_literal(std::string_view lines) {
  std::string out = ".Bd -literal\n" + roff_text(lines);
  if (!out.ends_with('\n')) out += '\n';
  return out + ".Ed\n";
}

}  // namespace docgen

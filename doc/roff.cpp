#include "doc/roff.hpp"

namespace doc {

std::string roff_text(std::string_view text) {
  std::string out;
  bool line_start = true;
  for (const char c : text) {
    if (line_start && c == '.') out += "\\&";
    switch (c) {
      case '\\': out += "\\e"; break;
      case '-': out += "\\-"; break;
      case '`': out += "\\(ga"; break;
      case '\'': out += "\\(aq"; break;
      case '"': out += "\\(dq"; break;
      default: out += c;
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
    const std::size_t line = out.size() - (out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
    if (line > 0 && line + 1 + escaped.size() > 72) out += '\n';
    if (!out.empty() && out.back() != '\n') out += ' ';
    out += escaped;
    // A sentence ends the line, so that roff spaces it as a sentence.
    if (word.ends_with('.') || word.ends_with('?') || word.ends_with('!'))
      out += '\n';
    at = end;
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

std::string roff_literal(std::string_view lines) {
  std::string out = ".Bd -literal -offset indent\n" + roff_text(lines);
  if (!out.ends_with('\n')) out += '\n';
  return out + ".Ed\n";
}

}  // namespace doc

#include "json/json_reader.hpp"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "json/json_scan.hpp"

namespace json {
namespace {

// `text` with each unpaired-surrogate escape (six bytes at each offset) written as U+FFFD, which
// the JSON library would otherwise refuse although the grammar allows it.
std::string with_replacement_characters(std::string_view text,
                                        const std::vector<std::size_t>& offsets) {
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  for (const std::size_t at : offsets) {
    out.append(text.substr(done, at - done));
    out += "\\ufffd";
    done = at + 6;
  }
  out.append(text.substr(done));
  return out;
}

// Valid JSON `text` with every number too large for a double written as null, which the JSON
// library would otherwise refuse although the grammar allows it.
std::string with_huge_numbers_as_null(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t next = text.find_first_of("\"-0123456789", at);
    out.append(text.substr(at, next - at));
    if (next == std::string_view::npos) break;
    if (text[next] == '"') {
      // Strings are skipped whole; an escaped quote never ends one.
      std::size_t end = next + 1;
      while (text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      out.append(text.substr(next, end + 1 - next));
      at = end + 1;
      continue;
    }
    const std::size_t end = std::min(text.find_first_not_of("+-.0123456789eE", next), text.size());
    const std::string_view number = text.substr(next, end - next);
    out.append(fits_a_double(number) ? number : "null");
    at = end;
  }
  return out;
}

}  // namespace

std::optional<nlohmann::json> parse_value(std::string_view text) {
  // Our own scan goes first, so the library only ever sees valid text of bounded depth: it
  // cannot then recurse deeply, and cannot accept what we refuse (it skips a byte order mark).
  std::vector<std::size_t> lone_surrogates;
  const auto depth = scan_json(text, {.lone_surrogates = &lone_surrogates});
  if (!depth || *depth > static_cast<std::size_t>(max_depth)) return std::nullopt;
  std::string repaired;
  if (!lone_surrogates.empty()) {
    repaired = with_replacement_characters(text, lone_surrogates);
    text = repaired;
  }
  nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  // Valid text the library still refuses holds a number too large for a double; such a text is
  // rare, so it alone pays for the second pass.
  if (value.is_discarded()) {
    const std::string nulled = with_huge_numbers_as_null(text);
    value = nlohmann::json::parse(nulled.begin(), nulled.end(), nullptr, false);
  }
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace json

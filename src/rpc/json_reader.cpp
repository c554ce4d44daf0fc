#include "rpc/json_reader.hpp"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rpc/json_scan.hpp"

namespace rpc {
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
  // Still refused: a number too large for a double.
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace rpc

#include "json/reply.hpp"

#include "json/json_scan.hpp"

namespace json {

std::optional<Members> split_members(std::string_view line) {
  Members members;
  if (!scan_json(line, {.members = &members})) return std::nullopt;
  return members;
}

bool valid_json(std::string_view text) { return scan_json(text, {}).has_value(); }

}  // namespace json

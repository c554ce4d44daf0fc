#include "json_text.hpp"

#include <limits>

#include "json/json_escape.hpp"

namespace driver {

std::string quote(std::string_view text) {
  constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();
  std::string out(json::escaped_size(text, no_limit) + 2, '"');
  json::write_escaped(out.data() + 1, text);
  return out;
}

std::string obj(const std::vector<std::pair<std::string_view, std::string>>& members) {
  std::string out = "{";
  for (const auto& [key, value] : members) {
    if (out.size() > 1) out += ',';
    out += quote(key);
    out += ':';
    out += value;
  }
  out += '}';
  return out;
}

}  // namespace driver

#include "reference/reader.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include "json/json_reader.hpp"
#include "json/reply.hpp"

namespace reference {
namespace {

bool is_number_byte(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// `text`, valid JSON, with each number that overflows a double written as null.
std::string with_overflows_as_null(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      std::size_t end = at + 1;
      while (text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      out.append(text.substr(at, end + 1 - at));
      at = end + 1;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = at;
      while (end < text.size() && is_number_byte(text[end])) ++end;
      const std::string token(text.substr(at, end - at));
      out += std::isinf(std::strtod(token.c_str(), nullptr)) ? "null" : token;
      at = end;
    } else {
      out += c;
      ++at;
    }
  }
  return out;
}

}  // namespace

std::optional<nlohmann::json> read(std::string_view text) {
  if (!json::valid_json(text)) return std::nullopt;
  return json::parse_value(with_overflows_as_null(text));
}

}  // namespace reference

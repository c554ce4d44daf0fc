#include "json_text.hpp"

#include "rpc/json_escape.hpp"

std::string quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  rpc::append_escaped(out, text);
  out += '"';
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

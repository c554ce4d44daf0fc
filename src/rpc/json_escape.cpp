#include "rpc/json_escape.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace rpc {
namespace {

// The bytes each byte takes once written: 1 as it is, 2 for a short escape, 6 for \u00xx.
constexpr std::array<std::uint8_t, 256> widths = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(1);
  for (std::size_t byte = 0; byte < 0x20; ++byte) table[byte] = 6;
  for (const unsigned char byte : {'"', '\\', '\b', '\t', '\n', '\f', '\r'}) table[byte] = 2;
  return table;
}();

std::uint8_t width(char c) { return widths[static_cast<unsigned char>(c)]; }

void append_escape(std::string& out, char c) {
  constexpr char hex_digits[] = "0123456789abcdef";
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    default: {
      const auto byte = static_cast<unsigned char>(c);
      const char escape[] = {'\\', 'u', '0', '0', hex_digits[byte >> 4], hex_digits[byte & 0xf]};
      out.append(escape, sizeof escape);
    }
  }
}

}  // namespace

std::size_t escaped_size(std::string_view text, std::size_t limit) {
  // Counted a block at a time, so that a text far past the limit is not read to its end.
  constexpr std::size_t block = 4096;
  std::size_t size = 0;
  for (std::size_t at = 0; at < text.size() && size <= limit; at += block) {
    const std::string_view part = text.substr(at, block);
    for (const char c : part) size += width(c);
  }
  return size;
}

void append_escaped(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const auto plain = std::find_if(text.begin(), text.end(), [](char c) { return width(c) != 1; });
    const auto length = static_cast<std::size_t>(plain - text.begin());
    out.append(text.data(), length);
    if (length == text.size()) return;
    append_escape(out, text[length]);
    text.remove_prefix(length + 1);
  }
}

}  // namespace rpc

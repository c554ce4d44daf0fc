#include "json/json_escape.hpp"

#include <array>
#include <cstdint>
#include <cstring>

namespace json {
namespace {

// The bytes each byte takes once written: 1 as it is, 2 for a short escape, 6 for \u00xx.
constexpr std::array<std::uint8_t, 256> widths = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(1);
  for (std::size_t byte = 0; byte < 0x20; ++byte) table[byte] = 6;
  for (const unsigned char byte : {'"', '\\', '\b', '\t', '\n', '\f', '\r'}) table[byte] = 2;
  return table;
}();

char* write_escape(char* out, char c) {
  constexpr char hex_digits[] = "0123456789abcdef";
  *out++ = '\\';
  switch (c) {
    case '"': *out++ = '"'; break;
    case '\\': *out++ = '\\'; break;
    case '\b': *out++ = 'b'; break;
    case '\t': *out++ = 't'; break;
    case '\n': *out++ = 'n'; break;
    case '\f': *out++ = 'f'; break;
    case '\r': *out++ = 'r'; break;
    default: {
      const auto byte = static_cast<unsigned char>(c);
      *out++ = 'u';
      *out++ = '0';
      *out++ = '0';
      *out++ = hex_digits[byte >> 4];
      *out++ = hex_digits[byte & 0xf];
    }
  }
  return out;
}

}  // namespace

// Both loops walk plain pointers over a plain table: texts here run to hundreds of megabytes.

std::size_t escaped_size(std::string_view text, std::size_t limit) {
  const std::uint8_t* const width = widths.data();
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = at + text.size();
  std::size_t size = 0;
  // Counted a block at a time, so that a text far past the limit is not read to its end.
  constexpr std::size_t block = 4096;
  while (at != end && size <= limit) {
    const auto* const stop = end - at > static_cast<std::ptrdiff_t>(block) ? at + block : end;
    for (; at != stop; ++at) size += width[*at];
  }
  return size;
}

char* write_escaped(char* out, std::string_view text) {
  const std::uint8_t* const width = widths.data();
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    const char* const plain = at;
    while (at != end && width[static_cast<unsigned char>(*at)] == 1) ++at;
    const auto length = static_cast<std::size_t>(at - plain);
    std::memcpy(out, plain, length);
    out += length;
    if (at == end) break;
    out = write_escape(out, *at++);
  }
  return out;
}

}  // namespace json

#include "json/json_escape.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#include "util/word_scan.hpp"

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

bool plain(char c) { return widths[static_cast<unsigned char>(c)] == 1; }

// The end of the run of bytes written as they are from `at` on, before `end`: eight at a time
// while all eight are printable ASCII, else one at a time.
const char* plain_until(const char* at, const char* end) {
  for (;;) {
    if (end - at >= 8) {
      const std::size_t prefix = util::ascii_prefix<'"', '\\'>(at);
      at += prefix;
      if (prefix == 8) continue;
    }
    if (at == end || !plain(*at)) return at;
    ++at;
  }
}

// The start of the run of bytes written as they are that ends at `at`, after `begin`.
const char* plain_from(const char* begin, const char* at) {
  for (;;) {
    if (at - begin >= 8 && util::ascii_prefix<'"', '\\'>(at - 8) == 8) {
      at -= 8;
      continue;
    }
    if (at == begin || !plain(at[-1])) return at;
    --at;
  }
}

}  // namespace

// The loops walk plain pointers over plain runs: texts here run to hundreds of megabytes.

std::size_t escaped_size(std::string_view text, std::size_t limit) {
  const char* at = text.data();
  const char* const end = at + text.size();
  std::size_t size = 0;
  // Counted a block at a time, so that a text far past the limit is not read to its end.
  constexpr std::size_t block = 4096;
  while (at != end && size <= limit) {
    const char* const stop = end - at > static_cast<std::ptrdiff_t>(block) ? at + block : end;
    while (at != stop) {
      const char* const run_end = plain_until(at, stop);
      size += static_cast<std::size_t>(run_end - at);
      at = run_end;
      if (at != stop) size += widths[static_cast<unsigned char>(*at++)];
    }
  }
  return size;
}

char* write_escaped(char* out, std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    const char* const run_end = plain_until(at, end);
    const auto length = static_cast<std::size_t>(run_end - at);
    std::memcpy(out, at, length);
    out += length;
    at = run_end;
    if (at == end) break;
    out = write_escape(out, *at++);
  }
  return out;
}

char* write_escaped_before(char* end, std::string_view text, std::size_t size) {
  // A text without escapes, the usual long one, only moves.
  if (size == text.size()) return static_cast<char*>(std::memmove(end - size, text.data(), size));
  const char* const begin = text.data();
  const char* at = begin + text.size();
  while (at != begin) {
    const char* const plain_end = at;
    at = plain_from(begin, at);
    const auto length = static_cast<std::size_t>(plain_end - at);
    end -= length;
    std::memmove(end, at, length);
    if (at == begin) break;
    char escape[6];
    const auto escape_size = static_cast<std::size_t>(write_escape(escape, *--at) - escape);
    end -= escape_size;
    std::memcpy(end, escape, escape_size);
  }
  return end;
}

}  // namespace json

#include "json/unescape.hpp"

#include <cstddef>
#include <cstring>

#include "util/utf8.hpp"
#include "util/word_scan.hpp"

namespace json {
namespace {

// The value of the four hexadecimal digits at `at`, which the scanner checked.
char32_t hex4(const char* at) {
  char32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = at[i];
    const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value << 4 | static_cast<char32_t>(digit);
  }
  return value;
}

// The character a two-character escape stands for, given the character after its backslash.
char unescaped(char c) {
  switch (c) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return c;  // '"', '\\' and '/' stand for themselves
  }
}

// Copies the bytes from `at` up to the first backslash or `end` to `out`, and moves `out` past
// them; gives where the copy stopped. Eight bytes go at a time while eight are left: a word is
// written whole even where a backslash cuts it short, which the room unescape() asks for allows,
// as `out` never runs ahead of `at`.
const char* copy_to_backslash(const char* at, const char* end, char*& out) {
  while (end - at >= 8) {
    // Scanned before the copy, so the word is loaded once.
    const std::size_t plain = util::prefix_before<'\\'>(at);
    std::memcpy(out, at, 8);
    if (plain < 8) {
      out += plain;
      return at + plain;
    }
    at += 8;
    out += 8;
  }
  while (at < end && *at != '\\') *out++ = *at++;
  return at;
}

}  // namespace

char* unescape(std::string_view body, char* out) {
  const char* at = body.data();
  const char* const end = at + body.size();
  while (true) {
    // The text up to the next backslash is copied as it is, at once: the scanner checked it.
    const char* const backslash = copy_to_backslash(at, end, out);
    if (backslash == end) break;
    at = backslash + 2;
    if (backslash[1] != 'u') {
      *out++ = unescaped(backslash[1]);
      continue;
    }
    char32_t cp = hex4(at);
    at += 4;
    // A high surrogate pairs with the low one of an escape right after it; any other
    // surrogate stands alone.
    if (util::is_high_surrogate(cp) && end - at >= 6 && at[0] == '\\' && at[1] == 'u' &&
        util::is_low_surrogate(hex4(at + 2))) {
      cp = util::combine_surrogates(cp, hex4(at + 2));
      at += 6;
    } else if (util::is_high_surrogate(cp) || util::is_low_surrogate(cp)) {
      cp = 0xfffd;
    }
    out = util::encode_utf8(cp, out);
  }
  return out;
}

void append_unescaped(std::string_view body, std::string& out) {
  const std::size_t start = out.size();
  out.resize_and_overwrite(start + body.size(), [&](char* data, std::size_t) {
    return static_cast<std::size_t>(unescape(body, data + start) - data);
  });
}

}  // namespace json

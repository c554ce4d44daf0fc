#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace util {

// Whether `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool utf8_valid(std::string_view bytes);

// The length of the well-formed UTF-8 sequence that starts at `at` (inside `bytes`), or 0 when
// the bytes there are ill-formed.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t at);

// Writes the UTF-8 form of the code point `cp` (at most U+10FFFF) to `out`, which has room for
// four bytes, and gives where it ends.
char* encode_utf8(char32_t cp, char* out);

// Decodes the well-formed UTF-8 sequence at `at` (inside `bytes`) and moves `at` past it.
char32_t decode_utf8(std::string_view bytes, std::size_t& at);

// The halves of a UTF-16 surrogate pair, as \u escapes in JSON write code points past U+FFFF.
constexpr bool is_high_surrogate(char32_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
constexpr bool is_low_surrogate(char32_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

// The code point of a high surrogate followed by a low one.
constexpr char32_t combine_surrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xd800) << 10) + (low - 0xdc00);
}

// `bytes` for display: every ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace util

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace util {

// Eight bytes tested together. Each test below sets the high bit of every byte it looks for:
// subtracting 0x20 from each byte sets it on a byte below 0x20, a byte of 0x80 or more has it
// already, a zero byte of `w ^ c` repeated marks a byte equal to c, and adding 1 to each byte
// marks DEL more cheaply. A borrow or carry only starts at a byte that is itself marked and
// moves toward later bytes, so the first mark is exact (later ones may not be). The word is
// read in little-endian order on every machine, so "later" holds there too. Inline: these run
// once per eight bytes of a text.
namespace word {

inline constexpr std::uint64_t ones = 0x0101010101010101;
inline constexpr std::uint64_t high_bits = 0x8080808080808080;

// The eight bytes at `at`, the first in the lowest byte.
inline std::uint64_t load(const char* at) {
  std::uint64_t w = 0;
  std::memcpy(&w, at, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = std::byteswap(w);
  return w;
}

// Marks (in high bits, and others) the bytes of `w` equal to `stop`.
inline std::uint64_t equal_to(std::uint64_t w, char stop) {
  if (stop == '\x7f') return w + ones;
  const std::uint64_t x = w ^ (ones * static_cast<unsigned char>(stop));
  return (x - ones) & ~x;
}

// How many bytes come before the first marked one: 8 when none is.
inline std::size_t before_first(std::uint64_t marks) {
  return static_cast<std::size_t>(std::countr_zero(marks & high_bits)) / 8;
}

}  // namespace word

// How many of the eight bytes at `at` come before the first that is a control (below 0x20), not
// ASCII (0x80 or more) or one of `stops`.
template <char... stops>
std::size_t ascii_prefix(const char* at) {
  const std::uint64_t w = word::load(at);
  return word::before_first((w - word::ones * 0x20) | w | (word::equal_to(w, stops) | ... | 0));
}

// How many of the eight bytes at `at` come before the first that is one of `stops`, whatever
// the others are.
template <char... stops>
std::size_t prefix_before(const char* at) {
  const std::uint64_t w = word::load(at);
  return word::before_first((word::equal_to(w, stops) | ...));
}

}  // namespace util

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace util {

// How many of the eight bytes at `at` come before the first that is a control (below 0x20), not
// ASCII (0x80 or more) or one of `stops`, all eight tested together. Subtracting 0x20 from each
// byte sets the high bit of a byte below 0x20, a byte of 0x80 or more has it already, a zero
// byte of `w ^ c` repeated marks a byte equal to c, and adding 1 to each byte marks DEL more
// cheaply. A borrow or carry only starts at a byte that is itself marked and moves toward later
// bytes, so the first mark is exact. The word is read in little-endian order on every machine,
// so "later" holds there too. Inline: it runs once per eight bytes of a text.
template <char... stops>
std::size_t ascii_prefix(const char* at) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t high_bits = 0x8080808080808080;
  std::uint64_t w = 0;
  std::memcpy(&w, at, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = std::byteswap(w);
  const auto equal_to = [w](char stop) {
    if (stop == '\x7f') return w + ones;
    const std::uint64_t x = w ^ (ones * static_cast<unsigned char>(stop));
    return (x - ones) & ~x;
  };
  const std::uint64_t marks = ((w - ones * 0x20) | w | (equal_to(stops) | ... | 0)) & high_bits;
  return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

}  // namespace util

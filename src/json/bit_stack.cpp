#include "json/bit_stack.hpp"

#include <algorithm>
#include <bit>

namespace json {

void BitStack::push_clear(std::size_t count) {
  if (count == 0) return;
  const std::size_t end = m_size + count;
  m_words.resize(std::max(m_words.size(), (end + 63) / 64));
  // The bits from m_size up in its own word, then every later word the new bits reach.
  if (m_size % 64 != 0) m_words[m_size / 64] &= (std::uint64_t{1} << (m_size % 64)) - 1;
  std::fill(m_words.begin() + static_cast<std::ptrdiff_t>((m_size + 63) / 64),
            m_words.begin() + static_cast<std::ptrdiff_t>((end + 63) / 64), 0);
  m_size = end;
}

std::size_t BitStack::clear_on_top(std::size_t limit) const {
  std::size_t clear = 0;
  std::size_t at = m_size;  // the bits below `at` are still to look at
  while (clear < limit && at > 0) {
    // The bits of the word holding bit at - 1, from bit 0 up to it, moved to the top.
    const std::size_t used = (at - 1) % 64 + 1;
    const std::uint64_t word = m_words[(at - 1) / 64] << (64 - used);
    const auto run = std::min<std::size_t>(static_cast<std::size_t>(std::countl_zero(word)), used);
    clear += run;
    if (run < used) break;
    at -= used;
  }
  return std::min(clear, limit);
}

}  // namespace json

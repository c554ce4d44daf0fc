#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace json {

// A stack of bits, innermost last; grows as deep as it is pushed, a word at a time, and keeps its
// words for the next descent. Runs of clear bits go on and come off a word at a time.
class BitStack {
 public:
  bool empty() const { return m_size == 0; }
  std::size_t size() const { return m_size; }
  bool top() const { return (m_words[(m_size - 1) / 64] >> ((m_size - 1) % 64) & 1) != 0; }
  void pop() { --m_size; }
  void pop(std::size_t count) { m_size -= count; }
  void push(bool bit) {
    if (m_size / 64 == m_words.size()) m_words.push_back(0);
    const std::uint64_t mask = std::uint64_t{1} << (m_size % 64);
    std::uint64_t& word = m_words[m_size / 64];
    word = bit ? word | mask : word & ~mask;
    ++m_size;
  }
  // Pushes `count` clear bits. Throws std::bad_alloc.
  void push_clear(std::size_t count);
  // How many of the top bits, at most `limit`, are clear in a row.
  std::size_t clear_on_top(std::size_t limit) const;

 private:
  std::vector<std::uint64_t> m_words;
  std::size_t m_size = 0;
};

}  // namespace json

#include "json/decoded_strings.hpp"

#include <algorithm>

#include "json/unescape.hpp"

namespace json {
namespace {

// Large enough that blocks are few, small enough that a result with few escapes wastes little.
constexpr std::size_t block_size = std::size_t{64} << 10;

}  // namespace

std::string_view DecodedStrings::keep(std::string_view body) {
  // Unescaped straight into the block: the text never grows, so the body's size is room enough.
  if (body.size() > m_left) {
    const std::size_t block = std::max(block_size, body.size());
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(block));
    m_free = m_blocks.back().get();
    m_left = block;
  }
  char* kept = m_free;
  m_free = unescape(body, kept);
  m_left -= static_cast<std::size_t>(m_free - kept);
  return {kept, static_cast<std::size_t>(m_free - kept)};
}

}  // namespace json

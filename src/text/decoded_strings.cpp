#include "text/decoded_strings.hpp"

#include <algorithm>
#include <cstring>

#include "rpc/json_scan.hpp"

namespace text {
namespace {

// Large enough that blocks are few, small enough that a result with few escapes wastes little.
constexpr std::size_t block_size = std::size_t{64} << 10;

}  // namespace

std::string_view DecodedStrings::keep(std::string_view text, std::size_t at) {
  m_scratch.clear();
  rpc::decode_string(text, at, m_scratch);
  const std::size_t size = m_scratch.size();
  if (size > m_left) {
    const std::size_t block = std::max(block_size, size);
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(block));
    m_free = m_blocks.back().get();
    m_left = block;
  }
  char* kept = m_free;
  if (size > 0) std::memcpy(kept, m_scratch.data(), size);
  m_free += size;
  m_left -= size;
  return {kept, size};
}

}  // namespace text

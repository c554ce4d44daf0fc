#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace json {

// The strings of a result that held escapes, unescaped as they are read and kept for as long as
// the tape that read them: in large blocks, so a kept string costs no allocation of its own and
// never moves. Not copyable.
class DecodedStrings {
 public:
  // The unescaped text of `body`, the inside of a string the scanner accepted, kept here.
  // Throws std::bad_alloc.
  std::string_view keep(std::string_view body);

 private:
  std::vector<std::unique_ptr<char[]>> m_blocks;
  char* m_free = nullptr;  // the unused part of the last block
  std::size_t m_left = 0;
};

}  // namespace json

#include "util/word_scan.hpp"

#include <gtest/gtest.h>

#include <string>

namespace util {
namespace {

TEST(AsciiPrefix, StopsAtTheFirstControlHighByteOrStop) {
  EXPECT_EQ(ascii_prefix<'"'>("abcdefgh"), 8u);
  EXPECT_EQ(ascii_prefix<'"'>("a\x7f"
                              "cdefgh"),
            8u);  // DEL is no stop unless asked for
  for (const char stop : {'\0', '\x1f', '\x7f', '\x80', '\xff', '"', '\\'}) {
    for (std::size_t at = 0; at < 8; ++at) {
      std::string word = "abcdefgh";
      word[at] = stop;
      // A byte past the first stop that would borrow or carry must not move it.
      if (at + 1 < 8) word[at + 1] = '\0';
      SCOPED_TRACE(testing::Message() << int(static_cast<unsigned char>(stop)) << " at " << at);
      EXPECT_EQ((ascii_prefix<'"', '\\', '\x7f'>(word.data())), at);
    }
  }
  // A byte just beside a stop is no stop.
  EXPECT_EQ((ascii_prefix<'"', '\\', '\x7f'>(" !#[]~~~")), 8u);
}

TEST(PrefixBefore, StopsOnlyAtAStop) {
  // Controls, DEL and bytes past ASCII are plain here.
  EXPECT_EQ(prefix_before<'\\'>("\x01\x7f\x80\xff\"\0ab"), 8u);
  for (std::size_t at = 0; at < 8; ++at) {
    std::string word = "\xc3\xa9\x1f\x7f\"abc";
    word[at] = '\\';
    if (at + 1 < 8) word[at + 1] = '\0';
    SCOPED_TRACE(testing::Message() << "at " << at);
    EXPECT_EQ(prefix_before<'\\'>(word.data()), at);
  }
}

}  // namespace
}  // namespace util

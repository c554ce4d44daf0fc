#include "util/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace util {
namespace {

TEST(Utf8, DecodesWhatItEncodes) {
  for (const char32_t cp :
       {U'\0', U'A', U'\x7f', U'\x80', U'\x7ff', U'\x800', U'\xfffd', U'\x10000', U'\x10ffff'}) {
    char bytes[4];
    const std::string text(bytes, encode_utf8(cp, bytes));
    SCOPED_TRACE(static_cast<unsigned>(cp));
    EXPECT_TRUE(utf8_valid(text));
    std::size_t at = 0;
    EXPECT_EQ(decode_utf8(text, at), cp);
    EXPECT_EQ(at, text.size());
  }
}

TEST(Utf8, TellsEveryPlaceOfALongTextAlike) {
  // ASCII is skipped eight bytes at a time: a sequence at any offset of a word is still read.
  for (std::size_t at = 0; at <= 20; ++at) {
    SCOPED_TRACE(at);
    const std::string ascii(24, 'a');
    const auto with = [&](std::string_view bytes) {
      return ascii.substr(0, at) + std::string(bytes) + ascii.substr(at);
    };
    EXPECT_TRUE(utf8_valid(with("\xc3\xa9")));
    EXPECT_TRUE(utf8_valid(with("\xf0\x9f\x98\x80")));
    EXPECT_FALSE(utf8_valid(with("\xff")));
    EXPECT_FALSE(utf8_valid(with("\xe2\x82")));
    EXPECT_FALSE(utf8_valid(ascii.substr(0, at) + "\xe2\x82"));
  }
}

TEST(Utf8, CombinesSurrogatePairs) {
  EXPECT_EQ(combine_surrogates(0xd834, 0xdd1e), U'\x1d11e');
  EXPECT_EQ(combine_surrogates(0xdbff, 0xdfff), U'\x10ffff');
  EXPECT_TRUE(is_high_surrogate(0xd800) && is_high_surrogate(0xdbff) && !is_high_surrogate(0xdc00));
  EXPECT_TRUE(is_low_surrogate(0xdc00) && is_low_surrogate(0xdfff) && !is_low_surrogate(0xe000));
}

}  // namespace
}  // namespace util

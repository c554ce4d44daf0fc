#include "util/page_advice.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace util {
namespace {

TEST(PageAdvice, LeavesTheBytesOfAnUnalignedBlock) {
  // A block off any page boundary, as the C library hands them out, under every advice.
  for (const PageAdvice advice : {PageAdvice::none, PageAdvice::populate, PageAdvice::huge}) {
    std::string block(3 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7);
    const std::string before = block;
    advise_pages(block.data() + 1, block.size() - 1, advice);
    EXPECT_EQ(block, before) << static_cast<int>(advice);
  }
}

}  // namespace
}  // namespace util

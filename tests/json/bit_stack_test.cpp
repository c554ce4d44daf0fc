#include "json/bit_stack.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

namespace {

// The stack against a vector of bools, through random runs that cross word boundaries both ways
// and leave set bits behind in the words it keeps.
TEST(BitStack, RunsOfClearBitsAgreeWithOneBitAtATime) {
  std::mt19937 random(11);
  const auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  json::BitStack stack;
  std::vector<bool> model;
  for (int step = 0; step < 20000; ++step) {
    switch (below(4)) {
      case 0: {
        const bool bit = below(2) == 1;
        stack.push(bit);
        model.push_back(bit);
        break;
      }
      case 1: {
        const std::size_t count = below(150);
        stack.push_clear(count);
        model.insert(model.end(), count, false);
        break;
      }
      default: {
        const std::size_t limit = below(150);
        std::size_t clear = 0;
        while (clear < limit && clear < model.size() && !model[model.size() - 1 - clear]) ++clear;
        ASSERT_EQ(stack.clear_on_top(limit), clear) << "step " << step;
        const std::size_t popped = below(clear + 2) == 0 && !model.empty() ? 1 : clear;
        stack.pop(popped);
        model.resize(model.size() - popped);
        break;
      }
    }
    ASSERT_EQ(stack.size(), model.size()) << "step " << step;
    if (!model.empty()) {
      ASSERT_EQ(stack.top(), model.back()) << "step " << step;
    }
  }
}

}  // namespace

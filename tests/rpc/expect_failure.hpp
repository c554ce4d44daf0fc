#pragma once

#include <gtest/gtest.h>

#include "rpc/failure.hpp"

namespace rpc {

// The failure's code, message and hint, each checked on its own so a mismatch names its field.
inline void expect_failure(const Failure& actual, const Failure& expected) {
  EXPECT_EQ(actual.code, expected.code);
  EXPECT_EQ(actual.message, expected.message);
  EXPECT_EQ(actual.hint, expected.hint);
}

}  // namespace rpc

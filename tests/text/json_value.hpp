#pragma once

#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace text_test {

// The value of a JSON fixture, parsed as the app's reply would be, so that non-negative
// integers are unsigned exactly as in a real result.
inline nlohmann::json value(std::string_view text) {
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  EXPECT_FALSE(parsed.is_discarded()) << "fixture is not JSON: " << text;
  return parsed;
}

}  // namespace text_test

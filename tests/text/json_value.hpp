#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "json/tape.hpp"

namespace text_test {

// A JSON fixture read as a result is, holding its text and tape; it stands for its root value.
// Neither copied nor moved, so the values taken from it stay valid while it lives.
class Fixture {
 public:
  explicit Fixture(std::string_view text) : m_text(text), m_tape(json::Tape::read(m_text)) {
    EXPECT_TRUE(m_tape) << "fixture is not readable JSON: " << text;
  }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;
  operator json::Value() const { return m_tape ? m_tape->root() : json::Value(); }
  std::string_view text() const { return m_text; }

 private:
  std::string m_text;
  std::optional<json::Tape> m_tape;
};

inline Fixture value(std::string_view text) { return Fixture(text); }

}  // namespace text_test

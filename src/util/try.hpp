#pragma once

#include <expected>
#include <utility>

// The one way an error is passed up: by early return, from a function whose own error type can
// be made from the failed one's. (GCC 12's <expected> has no and_then or transform.)

// Binds `name` to the value of the expected `expression`, or returns its error.
#define OLVEK_TRY(name, expression)                                                 \
  auto name##_or_error = (expression);                                              \
  if (!name##_or_error) return std::unexpected(std::move(name##_or_error).error()); \
  auto name = std::move(*name##_or_error)

// Returns the error of the expected `expression`, if it failed; a value it holds is dropped.
#define OLVEK_PASS_ERROR(expression)                       \
  do {                                                     \
    if (auto or_error = (expression); !or_error) {         \
      return std::unexpected(std::move(or_error).error()); \
    }                                                      \
  } while (false)

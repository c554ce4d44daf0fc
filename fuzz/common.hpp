#pragma once

// What every fuzz target shares.

#include <cstdlib>

namespace fuzz {

// Aborts the process, which the fuzzer reports, when `condition` is false.
inline void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace fuzz

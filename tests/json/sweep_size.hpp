#pragma once

namespace json {

// How many random texts a sweep of `texts` reads in this build: a tenth under the address
// sanitizer, which takes the same paths at its own speed.
constexpr int sweep_size(int texts) {
#if defined(__SANITIZE_ADDRESS__)
  return texts / 10;
#else
  return texts;
#endif
}

}  // namespace json

#pragma once

#include <string>
#include <string_view>

#include "text/rendering.hpp"

namespace text_test {

// The whole text that `render` puts into a rendering, its pieces gathered.
template <class Render>
std::string rendered(Render render) {
  std::string whole;
  const text::Sink gather = [&whole](std::string_view piece) { whole += piece; };
  text::Rendering out(gather);
  render(out);
  out.finish();
  return whole;
}

}  // namespace text_test

#pragma once

#include "writer.hpp"

namespace driver {

// How one invocation reports, fixed before anything can fail: in JSON or as text, its result
// and error documents on `out`, its "olvek: " lines on `err`.
struct Reporting {
  bool json = false;
  Writer& out;
  Writer& err;
};

}  // namespace driver

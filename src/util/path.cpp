#include "util/path.hpp"

namespace util {

std::string join_path(std::string_view left, std::string_view right) {
  std::string joined(left);
  if (!joined.ends_with('/')) joined += '/';
  joined += right;
  return joined;
}

}  // namespace util

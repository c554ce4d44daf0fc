#include "util/os_error.hpp"

#include <cstring>

namespace util {

std::string os_error_text(int error) {
  return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

}  // namespace util

#pragma once

#include <string>

namespace util {

// The system's description of an error number and the number: "Permission denied (os error 13)".
std::string os_error_text(int error);

}  // namespace util

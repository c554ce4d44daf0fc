#pragma once

#include <string>

namespace rpc {

// The system's description of an error number and the number: "Permission denied (os error 13)".
std::string os_error_text(int error);

}  // namespace rpc

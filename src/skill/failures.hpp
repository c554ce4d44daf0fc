#pragma once

#include <string_view>

#include "rpc/failure.hpp"

namespace skill {

// The usage failure for a --dir that isn't an existing folder.
rpc::Failure no_folder(std::string_view dir);

// The usage failure for a folder on the way to a destination that is something else.
rpc::Failure not_a_folder(std::string_view path);

// The usage failure for a destination that exists and differs from the bundle.
rpc::Failure different(std::string_view path);

// The io_error failure for a failed file operation; `verb` is "read", "write" or "create" and
// `error` the errno value.
rpc::Failure io(std::string_view verb, std::string_view path, int error);

}  // namespace skill

#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace files {

// Replaces the file at `path` with `bytes` through a temporary file beside it, so that a crash
// leaves either the old bytes or the new. A symbolic link at `path` is kept and its target
// replaced; a replaced file keeps its permission bits, a new one gets `mode` before the umask.
// Gives 0 or the errno value of the step that failed, leaving no temporary file behind.
[[nodiscard]] int write_durably(const std::string& path, std::string_view bytes, mode_t mode);

}  // namespace files

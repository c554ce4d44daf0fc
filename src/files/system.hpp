#pragma once

#include <functional>

namespace files {

// The calls that differ between Linux and macOS, each with both branches side by side.

// Flushes a file's bytes, or a folder's entries, to stable storage (on macOS past the drive's own
// cache where the file system allows it). Gives 0 or the errno value.
[[nodiscard]] int flush_to_storage(int fd);

// A flush of `fd`: 0 or the errno value.
using FlushCall = std::function<int(int fd)>;

// The macOS rule, apart from its calls so that it is tried everywhere: `full_flush`
// (F_FULLFSYNC) first. Where it fails with EIO, ENOSPC or EDQUOT the bytes may not be stored,
// and that error is the flush's; any other error only means the file system refuses the full
// flush, and `flush` (fsync) is the most there is.
[[nodiscard]] int flush_fully(int fd, const FlushCall& full_flush, const FlushCall& flush);

// Renames `from` to `to`, both in `folder`, only where nothing stands at `to`. Gives 0, EEXIST
// when something stands there, EINVAL, ENOSYS or ENOTSUP where the kernel or the file system
// can't rename that way, or another errno value.
[[nodiscard]] int rename_exclusive(int folder, const char* from, const char* to);

}  // namespace files

#include "files/system.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace files {

int flush_to_storage(int fd) {
  const FlushCall plain = [](int file) { return ::fsync(file) == 0 ? 0 : errno; };
#ifdef __APPLE__
  // fsync leaves the bytes in the drive's cache.
  const FlushCall full = [](int file) { return ::fcntl(file, F_FULLFSYNC) != -1 ? 0 : errno; };
  return flush_fully(fd, full, plain);
#else
  return plain(fd);
#endif
}

int flush_fully(int fd, const FlushCall& full_flush, const FlushCall& flush) {
  switch (const int error = full_flush(fd)) {
    case 0: return 0;
    // The drive failed or is full: fsync could still report success for bytes never stored.
    case EIO:
    case ENOSPC:
    case EDQUOT: return error;
    // Network shares among others refuse the full flush.
    default: return flush(fd);
  }
}

int rename_exclusive(int folder, const char* from, const char* to) {
#ifdef __APPLE__
  const int result = ::renameatx_np(folder, from, folder, to, RENAME_EXCL);
#else
  const int result = ::renameat2(folder, from, folder, to, RENAME_NOREPLACE);
#endif
  return result == 0 ? 0 : errno;
}

}  // namespace files

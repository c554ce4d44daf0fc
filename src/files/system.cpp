#include "files/system.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace files {

int flush_to_storage(int fd) {
#ifdef __APPLE__
  // fsync leaves the bytes in the drive's cache. Some file systems (network shares among them)
  // refuse the full flush; fsync is then the most there is, and it reports any real error.
  if (::fcntl(fd, F_FULLFSYNC) == 0) return 0;
#endif
  return ::fsync(fd) == 0 ? 0 : errno;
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

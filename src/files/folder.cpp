#include "files/folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/system.hpp"

namespace files {
namespace {

// Read access, so that the folder can be flushed; O_NONBLOCK so that a FIFO swapped in where a
// folder was can never hold the open up.
constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

}  // namespace

std::expected<Folder, int> Folder::open(const std::string& path) {
  const int fd = ::open(path.c_str(), folder_flags);
  if (fd < 0) return std::unexpected(errno);
  return Folder(fd);
}

std::expected<Folder, int> Folder::open_child(const std::string& name) const {
  const int fd = ::openat(m_fd.get(), name.c_str(), folder_flags | O_NOFOLLOW);
  if (fd < 0) return std::unexpected(errno);
  return Folder(fd);
}

int Folder::make_child(const std::string& name) const {
  return ::mkdirat(m_fd.get(), name.c_str(), 0777) == 0 ? 0 : errno;
}

int Folder::flush() const {
  const int error = flush_to_storage(m_fd.get());
  return error == EINVAL ? 0 : error;
}

}  // namespace files

#include "skill/examine.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "skill/failures.hpp"
#include "util/fd.hpp"

namespace skill {
namespace {

bool of_size(const struct stat& info, std::string_view content) {
  return S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) == content.size();
}

// Whether the file holds exactly `content`, read a block at a time so that memory stays small
// whatever stands there. Gives the errno value when it can't be read.
std::expected<bool, int> holds(int fd, std::string_view content) {
  std::array<char, 16384> buffer;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::unexpected(errno);
    if (got == 0) return content.empty();
    const std::string_view block(buffer.data(), static_cast<std::size_t>(got));
    if (!content.starts_with(block)) return false;
    content.remove_prefix(block.size());
  }
}

// Opens what was a regular file of the right size; O_NONBLOCK and O_NOCTTY in case it has been
// swapped for a FIFO or a terminal since, which then differs without being read.
std::expected<bool, int> same_bytes(const files::Folder& folder, const std::string& name,
                                    const std::string& destination, std::string_view content,
                                    const Watcher& watch) {
  const util::Fd fd(::openat(folder.fd(), name.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ELOOP) return false;  // a link took its place
    return std::unexpected(errno);
  }
  notify(watch, Moment::OpenedToCompare, destination);
  struct stat info{};
  if (::fstat(fd.get(), &info) != 0) return std::unexpected(errno);
  if (!of_size(info, content)) return false;
  return holds(fd.get(), content);
}

}  // namespace

std::expected<Step, rpc::Failure> examine(const files::Folder& folder, const std::string& name,
                                          const std::string& destination, std::string_view content,
                                          const Watcher& watch) {
  struct stat info{};
  if (::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return Step::New;
  if (S_ISDIR(info.st_mode)) return std::unexpected(different(destination));
  if (!of_size(info, content)) return Step::Replace;
  const auto same = same_bytes(folder, name, destination, content, watch);
  if (!same) return std::unexpected(io("read", destination, same.error()));
  return *same ? Step::Same : Step::Replace;
}

}  // namespace skill

#include "files/write_durably.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <expected>
#include <filesystem>
#include <system_error>

#include "files/folder.hpp"
#include "files/temporary.hpp"

namespace files {
namespace {

namespace fs = std::filesystem;

// Where the bytes go: the file a symbolic link leads to, else the path itself.
std::expected<fs::path, int> target_of(const std::string& path) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(path, error))) return fs::path(path);
  fs::path target = fs::canonical(path, error);
  if (error) return std::unexpected(error.value());
  return target;
}

}  // namespace

int write_durably(const std::string& path, std::string_view bytes, mode_t mode) {
  const auto target = target_of(path);
  if (!target) return target.error();
  const fs::path parent = target->has_parent_path() ? target->parent_path() : fs::path(".");
  const std::string name = target->filename().string();
  auto folder = Folder::open(parent.string());
  if (!folder) return folder.error();

  struct stat old{};
  const bool replacing =
      ::fstatat(folder->fd(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
  auto temporary = Temporary::create(*folder, temporary_names(name), mode);
  if (!temporary) return temporary.error();
  if (const int error = temporary->write(bytes)) return error;
  if (replacing) {
    if (const int error = temporary->set_mode(old.st_mode & 07777)) return error;
  }
  if (const int error = temporary->flush()) return error;
  if (const int error = temporary->replace(name)) return error;
  return folder->flush();
}

}  // namespace files

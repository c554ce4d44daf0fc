#include "stale_temporaries.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace standin {
namespace {

// The process that named `entry`, when it is a temporary name for the file `name`.
std::optional<pid_t> writer_of(std::string_view entry, const std::string& name) {
  const std::string stem = "." + name + ".";
  if (!entry.starts_with(stem)) return std::nullopt;
  entry.remove_prefix(stem.size());
  const auto dot = entry.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view pid = entry.substr(0, dot);
  const std::string_view digits = entry.substr(dot + 1);
  if (digits.size() != 16 || digits.find_first_not_of("0123456789abcdef") != std::string_view::npos)
    return std::nullopt;
  pid_t writer = 0;
  const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), writer);
  // Written as the process id is written, with no sign or leading zero.
  if (error != std::errc() || end != pid.data() + pid.size() || writer <= 0 ||
      std::to_string(writer) != pid)
    return std::nullopt;
  return writer;
}

// Only a process that doesn't exist: one of another user (EPERM) may still be writing.
bool gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

void remove_stale_temporaries(const std::filesystem::path& notes) {
  // A save writes beside the file a link leads to.
  std::error_code error;
  const std::filesystem::path file = std::filesystem::canonical(notes, error);
  if (error) return;
  const std::string name = file.filename().string();
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(file.parent_path().c_str()),
                                                   ::closedir);
  if (!folder) return;
  // Removed after the listing, which a folder changing under it may cut short on some systems.
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(folder.get())) {
    const auto writer = writer_of(entry->d_name, name);
    if (writer && gone(*writer)) stale.emplace_back(entry->d_name);
  }
  const int fd = ::dirfd(folder.get());
  for (const std::string& entry : stale) {
    // A save creates a regular file of its own; a link or folder of that name is someone else's.
    struct stat info{};
    if (::fstatat(fd, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid())
      ::unlinkat(fd, entry.c_str(), 0);
  }
}

}  // namespace standin

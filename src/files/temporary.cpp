#include "files/temporary.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "files/system.hpp"

namespace files {
namespace {

constexpr int attempts = 4;

std::uint64_t random_number() {
  std::uint64_t number = 0;
  // Without the system's randomness the clock still varies the name; creating it exclusively
  // is what keeps it safe.
  if (::getentropy(&number, sizeof number) != 0) {
    number =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  return number;
}

std::string hex(std::uint64_t number) {
  constexpr char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (auto at = text.rbegin(); at != text.rend(); ++at, number >>= 4) *at = digits[number & 15];
  return text;
}

bool refused(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

bool no_hard_links(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK;
}

}  // namespace

std::vector<std::string> temporary_names(std::string_view name) {
  std::vector<std::string> names;
  const std::string stem = "." + std::string(name) + "." + std::to_string(::getpid()) + ".";
  for (int i = 0; i < attempts; ++i) names.push_back(stem + hex(random_number()));
  return names;
}

std::expected<Temporary, int> Temporary::create(const Folder& folder,
                                                std::span<const std::string> names, mode_t mode,
                                                SignalCleanup* cleanup) {
  int error = EEXIST;
  for (const std::string& name : names) {
    std::optional<SignalCleanup::Held> held;
    if (cleanup != nullptr) held.emplace();
    const int fd = ::openat(folder.fd(), name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      if (cleanup != nullptr) cleanup->watch(folder.fd(), name);
      return Temporary(folder.fd(), name, fd, cleanup);
    }
    error = errno;
    if (error != EEXIST) break;
  }
  return std::unexpected(error);
}

Temporary::Temporary(Temporary&& other) noexcept
    : m_folder(other.m_folder),
      m_name(std::move(other.m_name)),
      m_fd(std::move(other.m_fd)),
      m_cleanup(other.m_cleanup),
      m_placed(std::exchange(other.m_placed, true)) {}

Temporary::~Temporary() {
  if (m_placed) return;
  ::unlinkat(m_folder, m_name.c_str(), 0);
  gone();
}

void Temporary::gone() {
  m_placed = true;
  // Only after the rename or removal: a signal before it removes the file itself.
  if (m_cleanup != nullptr) m_cleanup->forget();
}

int Temporary::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(m_fd.get(), bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

int Temporary::set_mode(mode_t mode) { return ::fchmod(m_fd.get(), mode) == 0 ? 0 : errno; }

int Temporary::flush() { return flush_to_storage(m_fd.get()); }

int Temporary::replace(const std::string& name) {
  if (::renameat(m_folder, m_name.c_str(), m_folder, name.c_str()) != 0) return errno;
  gone();
  return 0;
}

int Temporary::place_new(const std::string& name) {
  int error = rename_exclusive(m_folder, m_name.c_str(), name.c_str());
  if (refused(error)) error = link_in_place(name);
  if (error == 0) gone();
  return error;
}

int Temporary::link_in_place(const std::string& name) {
  if (::linkat(m_folder, m_name.c_str(), m_folder, name.c_str(), 0) == 0) {
    // The file is in place under both names; the temporary one is only a leftover now.
    ::unlinkat(m_folder, m_name.c_str(), 0);
    return 0;
  }
  if (const int error = errno; !no_hard_links(error)) return error;
  struct stat info{};
  if (::fstatat(m_folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::renameat(m_folder, m_name.c_str(), m_folder, name.c_str()) == 0 ? 0 : errno;
}

}  // namespace files

#include "listener.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/system.hpp"
#include "nonblocking.hpp"
#include "util/try.hpp"

namespace standin {
namespace {

std::string reason(int error) { return std::string(std::strerror(error)); }

std::string already_listening(const std::string& path) {
  return "something is already listening on " + path + "; stop it first or pass another --socket";
}

std::expected<sockaddr_un, std::string> address_of(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path ||
      path.find('\0') != std::string::npos)
    return std::unexpected("the socket path is too long for a socket address: " + path);
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

// Something already at the path: a live socket is refused, a dead one removed.
std::expected<void, std::string> clear_stale(const std::string& path, const sockaddr_un& address) {
  struct stat info{};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    return std::unexpected("can't examine " + path + ": " + reason(errno));
  }
  if (!S_ISSOCK(info.st_mode))
    return std::unexpected(path + " exists and isn't a socket; not replacing it");
  util::Fd probe(::socket(AF_UNIX, SOCK_STREAM, 0));
  if (!probe) return std::unexpected("can't create a socket: " + reason(errno));
  if (::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
    return std::unexpected(already_listening(path));
  if (errno != ECONNREFUSED) return std::unexpected("can't check " + path + ": " + reason(errno));
  if (::unlink(path.c_str()) != 0)
    return std::unexpected("can't remove the stale " + path + ": " + reason(errno));
  return {};
}

}  // namespace

Listener::Listener(util::Fd fd, std::filesystem::path path, dev_t device, ino_t inode)
    : m_fd(std::move(fd)), m_path(std::move(path)), m_device(device), m_inode(inode) {}

Listener::~Listener() {
  if (!m_fd) return;
  // Only our own file: a later stand-in may have replaced it meanwhile.
  struct stat info{};
  if (::lstat(m_path.c_str(), &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode)
    ::unlink(m_path.c_str());
}

std::expected<Listener, std::string> Listener::open(const std::filesystem::path& path) {
  const std::string text = path.string();
  OLVEK_TRY(address, address_of(text));
  OLVEK_PASS_ERROR(clear_stale(text, address));
  // Bound under a name of its own and put in place once it listens, so that whoever waits for
  // the socket file can connect as soon as it is there.
  const std::string bound_at = (path.parent_path() / (".s" + std::to_string(::getpid()))).string();
  OLVEK_TRY(temporary, address_of(bound_at));

  util::Fd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
  if (!fd || !set_nonblocking_cloexec(fd.get()))
    return std::unexpected("can't create a socket: " + reason(errno));
  ::unlink(bound_at.c_str());  // left by a stand-in of this process id that was killed
  // The socket file is for this user alone, like the app's.
  const mode_t old_mask = ::umask(077);
  const int bound =
      ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&temporary), sizeof temporary);
  const int bind_error = errno;
  ::umask(old_mask);
  if (bound != 0) return std::unexpected("can't listen on " + text + ": " + reason(bind_error));
  if (::listen(fd.get(), SOMAXCONN) != 0) {
    const int error = errno;
    ::unlink(bound_at.c_str());
    return std::unexpected("can't listen on " + text + ": " + reason(error));
  }
  // Never over a socket another stand-in put there since the check above.
  if (const int error = files::rename_exclusive(AT_FDCWD, bound_at.c_str(), text.c_str())) {
    ::unlink(bound_at.c_str());
    if (error == EEXIST) return std::unexpected(already_listening(text));
    return std::unexpected("can't listen on " + text + ": " + reason(error));
  }
  struct stat info{};
  if (::lstat(text.c_str(), &info) != 0)
    return std::unexpected("can't examine " + text + ": " + reason(errno));
  return Listener(std::move(fd), path, info.st_dev, info.st_ino);
}

}  // namespace standin

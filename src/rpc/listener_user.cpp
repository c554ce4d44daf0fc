#include "rpc/listener_user.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace rpc {

std::expected<uid_t, int> listener_uid(const util::Fd& socket) {
#ifdef __APPLE__
  uid_t uid = 0;
  gid_t gid = 0;
  if (::getpeereid(socket.get(), &uid, &gid) != 0) return std::unexpected(errno);
  return uid;
#else
  // Recorded when the listener called listen, with its effective ids.
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
    return std::unexpected(errno);
  }
  return credentials.uid;
#endif
}

bool trusted_listener(uid_t listener, uid_t ours) { return listener == ours || listener == 0; }

}  // namespace rpc

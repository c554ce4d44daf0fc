#include "support/full_queue.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace support {

FullQueue::FullQueue(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return;
  path.copy(address.sun_path, path.size());
  const auto* name = reinterpret_cast<const sockaddr*>(&address);
  m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (m_listener < 0 || ::bind(m_listener, name, sizeof address) != 0 ||
      ::listen(m_listener, 0) != 0) {
    return;
  }
  // Linux queues one connection past a backlog of 0; this one fills the queue.
  m_queued = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (m_queued < 0) return;
  ::fcntl(m_queued, F_SETFL, ::fcntl(m_queued, F_GETFL) | O_NONBLOCK);
  m_filled = ::connect(m_queued, name, sizeof address) == 0;
}

FullQueue::~FullQueue() {
  if (m_queued >= 0) ::close(m_queued);
  if (m_listener >= 0) ::close(m_listener);
}

}  // namespace support
